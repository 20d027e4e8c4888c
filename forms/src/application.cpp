#include "forms/application.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dostext/error.h"
#include "screen_size.h"

namespace forms {

namespace {
constexpr std::string_view kTooSmall = "Ingrandire il terminale a 80 x 24";
const char kPressAnyKey[] = "Press any key to return to system";
// Ctrl+C ends the program as Exit does; while the terminal is too small Esc, Ctrl+C, Alt+X and
// q end it with this status, since the form cannot be reached.
constexpr int kEndedTooSmall = 1;

bool isInterrupt(const Event& event) { return event.isKey(Key::C) && event.shift == ShiftCtrl; }

bool endsWhileTooSmall(const Event& event) {
  const bool x = event.type == EventType::Char && (event.ch == 'x' || event.ch == 'X');
  const bool q = event.isTyped() && (event.ch == 'q' || event.ch == 'Q');
  return event.isKey(Key::Escape) || isInterrupt(event) || (x && event.altHeld) || q;
}

Grid gridFor(const Backend& backend) {
  const Size size = backend.size();
  return Grid(size.cols, size.rows);
}
}  // namespace

Application::Application(Backend& backend) : backend_(backend), grid_(gridFor(backend)) {}

void Application::SetScreenSize(int cols, int rows) {
  if (cols != kScreenCols || rows != kScreenRows)
    throw dostext::DosError(dostext::DosCode::IllegalFunctionCall, "Screen");
}

bool Application::load(Form& form) {
  if (std::find(loaded_.begin(), loaded_.end(), &form) == loaded_.end()) loaded_.push_back(&form);
  dispatch([&form] {
    if (form.Load) form.Load();
  });
  return !ended_;
}

void Application::show(Form& form) {
  if (ended_) return;
  if (std::find(loaded_.begin(), loaded_.end(), &form) == loaded_.end() && !load(form)) return;
  if (std::find(shown_.begin(), shown_.end(), &form) == shown_.end()) shown_.push_back(&form);
  // the first control of the tab order gets the focus, and its GotFocus, as at any focus move
  if (!form.ActiveControl()) dispatch([&form] { form.focusFirst(); });
  if (!ended_) render();
}

void Application::unload(Form& form) {
  std::erase(loaded_, &form);
  std::erase(shown_, &form);
}

int Application::run() {
  if (!ended_) render();
  try {
    while (!ended_ && anyFormLoaded() && !backend_.inputEnded()) step(-1);
  } catch (const InputEnded&) {
    // no answer will come to the open box: whoever catches this finds the terminal given back
    backend_.restore();
    throw;
  }
  // the program is over (End, the last form unloaded, a fatal error): give the terminal back
  if (ended_ || !anyFormLoaded()) backend_.restore();
  return exitStatus_;
}

bool Application::screenTooSmall() const {
  return grid_.cols() < kScreenCols || grid_.rows() < kMinScreenRows;
}

void Application::endProgram(int status) {
  loaded_.clear();
  shown_.clear();
  ended_ = true;
  exitStatus_ = status;
}

void Application::resized() {
  grid_ = gridFor(backend_);
  render();
}

bool Application::step(int timeoutMs) {
  if (ended_) return false;
  const std::optional<Event> event = backend_.nextEvent(timeoutMs);
  if (!event) return false;
  if (event->type == EventType::Resize) {
    resized();
    return true;
  }
  if (screenTooSmall()) {  // until it grows, the notice is all there is
    if (endsWhileTooSmall(*event)) endProgram(kEndedTooSmall);
    return true;
  }
  if (isInterrupt(*event)) {
    endProgram(0);
    return true;
  }
  if (!shown_.empty()) {
    Form& form = *shown_.back();
    dispatch([&form, &event] { form.handle(*event); });
  }
  if (!ended_) render();
  return true;
}

void Application::dispatch(const std::function<void()>& procedure) {
  try {
    procedure();
  } catch (const dostext::DosError& error) {
    fatalError(error);
  } catch (const ProgramEnd& end) {
    ended_ = true;
    exitStatus_ = end.status;
  }
}

void Application::fatalError(const dostext::DosError& error) {
  loaded_.clear();
  shown_.clear();
  fatalReport_ = std::string(error.message()) + "\n";
  fatalErrorNumber_ = error.number();
  if (!error.place().empty()) fatalReport_ += "in " + error.place() + "\n";
  if (!error.note().empty()) fatalReport_ += error.note() + "\n";
  showReport(error);
  while (!backend_.inputEnded()) {
    const std::optional<Event> event = backend_.nextEvent(-1);
    if (!event) continue;
    if (event->type == EventType::Key || event->type == EventType::Char) break;
    if (event->type == EventType::Resize) {
      grid_ = gridFor(backend_);
      showReport(error);
    }
  }
  backend_.restore();
  ended_ = true;
  exitStatus_ = 1;
}

void Application::showReport(const dostext::DosError& error) {
  grid_.fill(0, 0, grid_.cols(), grid_.rows(), ' ', LightGray, Black);
  grid_.put(0, 0, error.message(), LightGray, Black);
  int row = 1;
  if (!error.place().empty()) grid_.put(0, row++, "in " + error.place(), LightGray, Black);
  if (!error.note().empty()) grid_.put(0, row++, error.note(), LightGray, Black);
  ++row;
  grid_.put(0, row, kPressAnyKey, LightGray, Black);
  backend_.present(grid_, Cursor{static_cast<int>(sizeof kPressAnyKey) - 1, row, true});
}

void Application::render() {
  if (ended_) return;  // the error report, or the terminal already given back, stays as it is
  if (screenTooSmall()) {
    grid_.fill(0, 0, grid_.cols(), grid_.rows(), ' ', White,
               static_cast<std::uint8_t>(desktopBack_));
    const std::string now =
        " (ora " + std::to_string(grid_.cols()) + " x " + std::to_string(grid_.rows()) + ")";
    grid_.put(0, 0, std::string(kTooSmall) + now, White, static_cast<std::uint8_t>(desktopBack_));
    backend_.present(grid_, Cursor{});
    return;
  }
  grid_.fill(0, 0, grid_.cols(), grid_.rows(), ' ', White, static_cast<std::uint8_t>(desktopBack_));
  for (const Form* form : shown_) form->draw(grid_);
  backend_.present(grid_, shown_.empty() ? Cursor{} : shown_.back()->cursor());
}

void Application::showModal(Form& form) {
  if (ended_) return;
  shown_.push_back(&form);
  const auto isShown = [this, &form] {
    return std::find(shown_.begin(), shown_.end(), &form) != shown_.end();
  };
  try {
    if (!form.ActiveControl()) form.focusFirst();
    while (!ended_ && isShown()) {
      render();
      form.handle(waitEvent());
    }
  } catch (...) {
    std::erase(shown_, &form);  // no answer will come: the box leaves the screen on the way out
    throw;
  }
  std::erase(shown_, &form);
  render();
}

Event Application::waitEvent() {
  while (true) {
    if (backend_.inputEnded()) throw InputEnded();
    const std::optional<Event> event = backend_.nextEvent(-1);
    if (!event) continue;
    if (event->type == EventType::Resize) {
      resized();
      continue;
    }
    // inside a procedure: ending unwinds it, as End does
    if (screenTooSmall()) {
      if (endsWhileTooSmall(*event)) throw ProgramEnd{kEndedTooSmall};
      continue;
    }
    if (isInterrupt(*event)) throw ProgramEnd{0};
    return *event;
  }
}

}  // namespace forms
