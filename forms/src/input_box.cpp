// The input box: a modal form with the prompt, a text box between brackets, "OK" and "Cancel".
#include "dialog_box.h"
#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/textbox.h"
#include "screen_size.h"

namespace forms {

namespace {

constexpr int kBoxWidth = 64;

class InputBox : public dialog::ModalBox {
 public:
  InputBox(Application& app, const std::vector<std::string>& lines)
      : ModalBox(app, kBoxWidth, static_cast<int>(lines.size()) + 8) {
    addLines(lines);
    const int fieldTop = dialog::kTextTop + static_cast<int>(lines.size()) + 1;
    const int fieldWidth = Width() - 2 - 2 * dialog::kTextLeft;
    // the field is framed by brackets, so it shows on the white box without colour too
    for (Label* bracket : {&open_, &close_}) {
      bracket->SetForeColor(Black);
      bracket->SetBackColor(White);
      add(*bracket);
    }
    open_.SetCaption("[");
    open_.Place(dialog::kTextLeft - 1, fieldTop, 1, 1);
    close_.SetCaption("]");
    close_.Place(dialog::kTextLeft + fieldWidth, fieldTop, 1, 1);
    field_.Place(dialog::kTextLeft, fieldTop, fieldWidth, 1);
    field_.SetTabIndex(0);
    add(field_);
    ok_.SetCaption("OK");
    ok_.SetDefault(true);
    ok_.Click = [this] { answerWith(field_.Text()); };
    cancel_.SetCaption("Cancel");
    cancel_.SetCancel(true);
    cancel_.Click = [this] { answerWith({}); };
    addButtons({&ok_, &cancel_}, Height() - 3, 1);
  }

  // The text, or empty when cancelled.
  const std::string& answer() const { return answer_; }

 private:
  void answerWith(std::string answer) {
    answer_ = std::move(answer);
    Unload();
  }

  Label open_{"Open"};
  Label close_{"Close"};
  TextBox field_{"Field"};
  CommandButton ok_{"OK"};
  CommandButton cancel_{"Cancel"};
  std::string answer_;
};

}  // namespace

std::string inputBox(Application& app, std::string_view prompt) {
  InputBox box(app, dialog::boxLines(prompt, kBoxWidth - 6, kScreenRows - 10));
  app.showModal(box);
  return box.answer();
}

}  // namespace forms
