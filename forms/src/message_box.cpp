// The OK box and the Yes/No box: a modal form of labels and command buttons.
#include <algorithm>

#include "dialog_box.h"
#include "dostext/text.h"
#include "forms/application.h"
#include "forms/dialogs.h"
#include "screen_size.h"

namespace forms {

namespace {

// One class serves both boxes, with first_ as either OK or Yes and second_ added only for Yes/No.
// The buttons and the letter keys all end in answerWith, which stores the answer before it unloads
// the box; messageBox reads it after showModal returns.
class MessageBox : public dialog::ModalBox {
 public:
  MessageBox(Application& app, const std::vector<std::string>& lines, Buttons buttons)
      : ModalBox(app, widthFor(lines, buttons), static_cast<int>(lines.size()) + 6),
        yesNo_(buttons == Buttons::YesNo) {
    addLines(lines);
    first_.SetCaption(yesNo_ ? "&Yes" : "OK");
    first_.SetDefault(true);
    first_.Click = [this] { answerWith(yesNo_ ? Answer::Yes : Answer::Ok); };
    std::vector<CommandButton*> row{&first_};
    if (yesNo_) {
      second_.SetCaption("&No");
      second_.SetCancel(true);
      second_.Click = [this] { answerWith(Answer::No); };
      row.push_back(&second_);
    } else {
      // The lone OK button is both default and cancel, so either way out of the box gives
      // Answer::Ok.
      first_.SetCancel(true);
    }
    addButtons(row, Height() - 3, 0);
  }

  Answer answer() const { return answer_; }

 protected:
  // As in the boxes people know: Y and N answer without Alt too, the arrows move like Tab.
  bool keyPreview(const Event& event) override {
    // The OK box leaves every key to the normal handling.
    if (!yesNo_) return false;
    if (event.type == EventType::Char) {
      const char letter = dostext::upperAscii(static_cast<char>(event.ch));
      if (letter == 'Y' || letter == 'N') {
        answerWith(letter == 'Y' ? Answer::Yes : Answer::No);
        return true;
      }
    }
    if (event.isKey(Key::Left) || event.isKey(Key::Right)) {
      focusNext(event.isKey(Key::Left));
      return true;
    }
    return false;
  }

 private:
  static int widthFor(const std::vector<std::string>& lines, Buttons buttons) {
    int width =
        dialog::buttonsWidth(buttons == Buttons::YesNo ? std::vector<std::string>{"&Yes", "&No"}
                                                       : std::vector<std::string>{"OK"});
    for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));
    // Six columns are added around the widest line or button row, with 24 as the minimum: a
    // 40-byte line gives 46 if the buttons need no more.
    return std::max(width + 6, 24);
  }

  void answerWith(Answer answer) {
    answer_ = answer;
    Unload();
  }

  bool yesNo_;
  // Stays No until answerWith runs, so a box unloaded by other means reports No, even the OK box.
  Answer answer_ = Answer::No;
  CommandButton first_{"Yes"};
  CommandButton second_{"No"};
};

}  // namespace

Answer messageBox(Application& app, std::string_view text, Buttons buttons) {
  MessageBox box(app, dialog::boxLines(text, dialog::kMaxTextWidth, kScreenRows - 7), buttons);
  app.showModal(box);
  return box.answer();
}

}  // namespace forms
