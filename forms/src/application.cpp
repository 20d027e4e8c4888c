#include "forms/application.h"

#include <algorithm>
#include <new>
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
// Enough for the report's texts and the error that carries them.
constexpr std::size_t kReportReserve = 4 * 1024;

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

// Where an event was going when memory ran out: the control with the focus and the kind of
// event ("File: a key").
std::string placeOfEvent(const Form& form, const Event& event) {
  const Control* control = form.ActiveControl();
  std::string place = control ? control->Name() : "Form";
  switch (event.type) {
    case EventType::Key:
      return place + ": a key";
    case EventType::Char:
      return place + ": a typed character";
    case EventType::Mouse:
      return place + ": the mouse";
    case EventType::Resize:
      return place + ": a new screen size";
  }
  return place;
}
}  // namespace

Application::Application(Backend& backend)
    : backend_(backend), reserve_(new char[kReportReserve]), grid_(gridFor(backend)) {}

void Application::SetScreenSize(int cols, int rows) {
  if (cols != kScreenCols || rows != kScreenRows)
    throw dostext::DosError(dostext::DosCode::IllegalFunctionCall, "Screen");
}

bool Application::load(Form& form) {
  if (std::find(loaded_.begin(), loaded_.end(), &form) == loaded_.end()) loaded_.push_back(&form);
  dispatch(
      [&form] {
        if (form.Load) form.Load();
      },
      [] { return std::string("Load"); });
  return !ended_;
}

void Application::show(Form& form) {
  if (ended_) return;
  if (std::find(loaded_.begin(), loaded_.end(), &form) == loaded_.end() && !load(form)) return;
  if (std::find(shown_.begin(), shown_.end(), &form) == shown_.end()) shown_.push_back(&form);
  // the first control of the tab order gets the focus, and its GotFocus, as at any focus move
  if (!form.ActiveControl()) dispatch([&form] { form.focusFirst(); });
  if (!ended_) draw();
}

void Application::unload(Form& form) {
  std::erase(loaded_, &form);
  std::erase(shown_, &form);
}

int Application::run() {
  if (!ended_) draw();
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

Application::Filtered Application::filterEvent(const Event& event) {
  if (event.type == EventType::Resize) {
    resized();
    return {Filtered::Consumed};
  }
  if (reporting_) {  // any key after the report ends the program
    const bool key = event.type == EventType::Key || event.type == EventType::Char;
    return {key ? Filtered::End : Filtered::Consumed, 1};
  }
  if (screenTooSmall()) {  // until it grows, the notice is all there is
    if (endsWhileTooSmall(event)) return {Filtered::End, kEndedTooSmall};
    return {Filtered::Consumed};
  }
  if (isInterrupt(event)) return {Filtered::End, 0};
  return {Filtered::Pass};
}

bool Application::step(int timeoutMs) {
  if (ended_) return false;
  const std::optional<Event> event = backend_.nextEvent(timeoutMs);
  if (!event) return false;
  const Filtered filtered = filterEvent(*event);
  if (filtered.kind == Filtered::End) endProgram(filtered.status);
  if (filtered.kind != Filtered::Pass) return true;
  if (!shown_.empty()) {
    Form& form = *shown_.back();
    dispatch([&form, &event] { form.handle(*event); },
             [&form, &event] { return placeOfEvent(form, *event); });
  }
  if (!ended_) draw();
  return true;
}

void Application::dispatch(const std::function<void()>& procedure,
                           const std::function<std::string()>& place) {
  try {
    procedure();
  } catch (const dostext::DosError& error) {
    fatalError(error);
  } catch (const std::bad_alloc&) {
    releaseReserve();
    fatalError(dostext::DosError(dostext::DosCode::OutOfMemory, place ? place() : std::string()));
  } catch (const ProgramEnd& end) {
    ended_ = true;
    exitStatus_ = end.status;
  }
}

void Application::fatalError(const dostext::DosError& error) {
  if (error.code() == dostext::DosCode::OutOfMemory) releaseReserve();
  loaded_.clear();
  shown_.clear();
  fatalReport_ = std::string(error.message()) + "\n";
  fatalErrorNumber_ = error.number();
  if (!error.place().empty()) fatalReport_ += "in " + error.place() + "\n";
  if (!error.note().empty()) fatalReport_ += error.note() + "\n";
  reporting_ = true;
  render();
  while (!backend_.inputEnded()) {
    const std::optional<Event> event = backend_.nextEvent(-1);
    if (event && filterEvent(*event).kind == Filtered::End) break;
  }
  reporting_ = false;
  backend_.restore();
  ended_ = true;
  exitStatus_ = 1;
}

// The report's lines on a cleared screen, then the prompt after an empty line.
void Application::showReport() {
  grid_.fill(0, 0, grid_.cols(), grid_.rows(), ' ', LightGray, Black);
  int row = 0;
  for (std::size_t start = 0, end; (end = fatalReport_.find('\n', start)) != std::string::npos;
       start = end + 1)
    grid_.put(0, row++, std::string_view(fatalReport_).substr(start, end - start), LightGray,
              Black);
  ++row;
  grid_.put(0, row, kPressAnyKey, LightGray, Black);
  backend_.present(grid_, Cursor{static_cast<int>(sizeof kPressAnyKey) - 1, row, true});
}

void Application::draw() {
  try {
    render();
  } catch (const std::bad_alloc&) {
    releaseReserve();
    fatalError(dostext::DosError(dostext::DosCode::OutOfMemory, "drawing the form"));
  }
}

void Application::render() {
  if (ended_) return;  // the terminal already given back stays as it is
  if (reporting_) {
    showReport();
    return;
  }
  if (screenTooSmall()) {
    grid_.fill(0, 0, grid_.cols(), grid_.rows(), ' ', White,
               static_cast<std::uint8_t>(desktopBack_));
    const std::string now =
        " (ora " + std::to_string(grid_.cols()) + " x " + std::to_string(grid_.rows()) + ")";
    grid_.put(0, 0, std::string(kTooSmall) + now, White, static_cast<std::uint8_t>(desktopBack_));
    backend_.present(grid_, Cursor{});
    return;
  }
  // The desktop shows only where the first form leaves room: a full-screen form fills it all.
  const Form* first = shown_.empty() ? nullptr : shown_.front();
  if (!first || first->Left() > 0 || first->Top() > 0 ||
      first->Left() + first->Width() < grid_.cols() ||
      first->Top() + first->Height() < grid_.rows())
    grid_.fill(0, 0, grid_.cols(), grid_.rows(), ' ', White,
               static_cast<std::uint8_t>(desktopBack_));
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
    const Filtered filtered = filterEvent(*event);
    // inside a procedure: ending unwinds it, as End does
    if (filtered.kind == Filtered::End) throw ProgramEnd{filtered.status};
    if (filtered.kind == Filtered::Pass) return *event;
  }
}

}  // namespace forms
