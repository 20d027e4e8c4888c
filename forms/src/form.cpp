/*
 * Runs a window of controls: keeps the focus, draws, and routes input. controls_ holds them in the
 * order they were added, which is the drawing order, while the tab order is sorted from it on
 * demand. active_ is the control with the focus or null, and its changes go through setFocusTo. An
 * open popup belongs to the active control; it is drawn last and is offered the mouse first.
 */
#include "forms/form.h"

#include <algorithm>

#include "dostext/text.h"
#include "draw.h"
#include "forms/application.h"

namespace forms {

Form::Form(Application& app) : app_(app) {}

void Form::Place(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

// The form does not own the control, which must outlive its use here.
void Form::add(Control& control) {
  controls_.push_back(&control);
  control.attach(this);
}

Answer Form::MsgBox(std::string_view text, Buttons buttons) {
  // An answer function set in the application replaces the box, so no modal form is shown.
  if (const auto& answer = app_.modalAnswers().message) return answer(text, buttons);
  return messageBox(app_, text, buttons);
}

std::string Form::InputBox(std::string_view prompt) {
  if (const auto& answer = app_.modalAnswers().input) return answer(prompt);
  return inputBox(app_, prompt);
}

// Leaves by exception, so the stack unwinds and destructors run on the way out.
void Form::End(int status) { throw ProgramEnd{status}; }

void Form::Unload() { app_.unload(*this); }

void Form::setFocusTo(Control* control) {
  if (control == active_) return;
  Control* previous = active_;
  // Changed before the handlers run, so HasFocus is already right inside them. A GotFocus handler
  // may move the focus again, so callers must not assume that `control` is active afterwards.
  active_ = control;
  if (previous) previous->focusLost();
  if (control && control->GotFocus) control->GotFocus();
}

std::vector<Control*> Form::tabOrder() const {
  std::vector<Control*> order = controls_;
  // The stable sort keeps controls with equal TabIndex in the order they were added.
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->TabIndex() < b->TabIndex();
  });
  return order;
}

Control* Form::nextStop(const Control* from, bool backwards) const {
  const std::vector<Control*> order = tabOrder();
  if (order.empty()) return nullptr;
  const auto n = static_cast<long>(order.size());
  const auto found = std::find(order.begin(), order.end(), from);
  // from nowhere, forwards starts at the first control and backwards at the last
  long at = found == order.end() ? (backwards ? n : -1) : static_cast<long>(found - order.begin());
  for (long step = 1; step <= n; ++step) {
    // The double modulo wraps negative values: with 3 controls, one step back from 0 gives -1,
    // then 2. From nowhere, -1 + 1 gives 0 and, backwards, n - 1 gives the last.
    const long index = ((backwards ? at - step : at + step) % n + n) % n;
    Control* candidate = order[static_cast<std::size_t>(index)];
    if (candidate != from && candidate->isTabStop()) return candidate;
  }
  // Null means that no other control can take the focus.
  return nullptr;
}

void Form::focusFirst() { setFocusTo(nextStop(nullptr, false)); }

void Form::focusNext(bool backwards) {
  Control* next = nextStop(active_, backwards);
  // With nowhere to go the focus stays where it is, unlike in controlHidden, which then leaves the
  // form with no active control.
  if (next) setFocusTo(next);
}

void Form::controlHidden(Control& control) {
  if (&control == active_) setFocusTo(nextStop(&control, false));
}

void Form::draw(Grid& grid) const {
  const auto fg = static_cast<std::uint8_t>(foreColor_);
  const auto bg = static_cast<std::uint8_t>(backColor_);
  Canvas screen(grid);
  screen.fill(left_, top_, width_, height_, ' ', fg, bg);
  const bool dialog = borderStyle_ == BorderStyle::FixedDialog;
  draw::frame(screen, left_, top_, width_, height_, dialog ? draw::kDouble : draw::kSingle, fg, bg);
  if (dialog) {
    // The shadow lies outside the box, one row down and two columns right. A box 10 wide at column
    // 5 darkens columns 15-16 beside it and 7-16 below it.
    draw::shadow(screen, left_ + width_, top_ + 1, 2, height_);
    draw::shadow(screen, left_ + 2, top_ + height_, width_, 1);
  }
  if (!caption_.empty() && width_ > 4) {
    // Cut to width - 2 so the frame's corners stay. A 4-letter caption in a width of 20 makes a
    // title of 6, starting 7 columns in.
    const std::string title = draw::fit(
        " " + caption_ + " ", std::min<int>(width_ - 2, static_cast<int>(caption_.size()) + 2));
    const int col = left_ + (width_ - static_cast<int>(title.size())) / 2;
    screen.put(col, top_, title, White, static_cast<std::uint8_t>(app_.TitleBarBackColor()));
  }
  for (const Control* control : controls_) {
    if (!control->Visible()) continue;
    Canvas canvas = controlArea(screen, *control);
    control->draw(canvas, control == active_);
  }
  // Drawn after all the controls, as the list may lie over its neighbours.
  if (active_ && active_->Visible() && active_->popupOpen()) {
    Canvas canvas = popupArea(screen, *active_);
    active_->drawPopup(canvas);
  }
}

Cursor Form::cursor() const {
  if (!active_ || !active_->Visible()) return Cursor{};
  const Area screen = Area::screen();
  return active_->cursor(active_->popupOpen() ? popupArea(screen, *active_)
                                              : controlArea(screen, *active_));
}

namespace {
// The letter or digit that Alt is held with, '\0' for any other key.
char accessKeyOf(const Event& event) {
  // Letters are folded to upper case, as parseCaption does with the key it stores, so the two can
  // be compared directly.
  int c = 0;
  if (event.type == EventType::Char && event.altHeld && event.ch < 0x80)
    c = dostext::upperAscii(static_cast<char>(event.ch));
  else if (event.type == EventType::Key && (event.shift & ShiftAlt))
    c = keyCode(event.code);  // Ctrl+Alt+letter
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? static_cast<char>(c) : '\0';
}
}  // namespace

// When two controls share a key, the one added first gets it.
Control* Form::accessKeyTarget(char key) const {
  for (Control* control : controls_)
    if (control->isTabStop() && control->accessKey() != '\0' && control->accessKey() == key)
      return control;
  return nullptr;
}

Control* Form::commandAnswerer(const Event& event) const {
  for (Control* control : controls_)
    if (control->answersCommand(event)) return control;
  return nullptr;
}

Control* Form::controlAt(const Event& mouse) const {
  // Searches from the last drawn to the first, so the topmost control under the pointer is found.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->Visible() && controlArea(Area::screen(), **it).holds(mouse)) return *it;
  return nullptr;
}

bool Form::handle(const Event& event) {
  if (event.type == EventType::Key || event.type == EventType::Char) {
    // The form's own preview comes before everything else and can swallow a key, access keys and
    // Tab included.
    if (keyPreview(event)) return true;
    if (const char key = accessKeyOf(event)) {
      if (Control* target = accessKeyTarget(key)) {
        target->activate();
        return true;
      }
    }
    // Taken before the active control sees it, so a control cannot keep a plain Tab for itself.
    if (event.isPlainKey(Key::Tab)) {
      focusNext((event.shift & ShiftShift) != 0);
      return true;
    }
    if (active_ && active_->isTabStop() &&
        active_->handle(event, controlArea(Area::screen(), *active_)))
      return true;
    // Default and cancel buttons get what the active control declined. That is how an open list
    // can use Return or Escape without also pressing a button.
    Control* answerer = commandAnswerer(event);
    if (!answerer) return false;
    answerer->answerCommand();
    return true;
  }
  if (event.type != EventType::Mouse) return false;
  // A popup can reach outside its control's own cells, where the hit test below would find a
  // neighbour. If it declines the event, the click goes on to what lies there.
  if (active_ && active_->popupOpen() &&
      active_->handle(event, popupArea(Area::screen(), *active_)))
    return true;
  Control* hit = controlAt(event);
  // A disabled control still covers what is beneath it: the event stops here instead of reaching a
  // lower control.
  if (!hit || !hit->Enabled()) return false;
  if (event.mouse == MouseAction::Press && hit->isTabStop()) {
    // Runs before the control handles the press, so its handlers find it focused.
    setFocusTo(hit);
    if (hit != active_ || !hit->Visible()) return true;  // GotFocus moved the focus on
  }
  return hit->handle(event, controlArea(Area::screen(), *hit));
}

}  // namespace forms
