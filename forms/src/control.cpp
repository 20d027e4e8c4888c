/*
 * Holds what controls have in common: caption parsing, placement, state and focus. A control
 * changes its own flags but leaves the choice of who has the focus to its form, which it reaches
 * through form_.
 */
#include "forms/control.h"

#include "dostext/error.h"
#include "dostext/text.h"
#include "forms/application.h"
#include "forms/form.h"

namespace forms {

// "Save &As" shows "Save As" with key 'A' at keyPos 5, counted in the shown text. The first marked
// letter becomes the key; later single marks are just removed, and an "&" at the very end is
// shown.
AccessCaption parseCaption(std::string_view caption) {
  AccessCaption out;
  out.shown.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&' || i + 1 >= caption.size()) {
      out.shown.push_back(caption[i]);
      continue;
    }
    ++i;  // "&&" shows one "&"; "&x" marks x
    if (caption[i] != '&' && out.key == '\0') {
      out.key = dostext::upperAscii(caption[i]);
      out.keyPos = static_cast<int>(out.shown.size());
    }
    out.shown.push_back(caption[i]);
  }
  return out;
}

Control::Control(std::string name) : name_(std::move(name)) {}

void Control::Place(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  // The flag is already changed when the form moves the focus, so handlers run by that move see
  // the new state.
  if (!visible && form_) form_->controlHidden(*this);
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled && form_) form_->controlHidden(*this);
}

// Throws when the control has no form or cannot take the focus.
void Control::SetFocus() {
  if (!form_ || !isTabStop())
    throw dostext::DosError(dostext::DosCode::IllegalFunctionCall, name_ + ".SetFocus");
  form_->setFocusTo(this);
}

bool Control::HasFocus() const { return form_ && form_->ActiveControl() == this; }

Cursor Control::cursor(const Area&) const { return Cursor{}; }

bool Control::leftToFormButtons(const Event& event) const {
  return form_ && form_->commandAnswerer(event) != nullptr;
}

}  // namespace forms
