// The program's screen and event loop: loads and shows forms, runs event procedures one at a
// time, runs modal forms as nested loops, and shows the fatal error report.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/backend.h"
#include "forms/dialogs.h"
#include "forms/form.h"

namespace dostext {
class DosError;
}

namespace forms {

// Thrown by Form::End to unwind the running procedure.
struct ProgramEnd {
  int status;
};

// Thrown when a modal box needs input but the input has ended (a used-up headless script).
class InputEnded : public std::runtime_error {
 public:
  InputEnded() : std::runtime_error("input ended inside a modal box") {}
};

// Answers for the modal boxes of a run that shows no screen (a command run from a script):
// while one is set, MsgBox or InputBox asks it instead of opening its box.
struct ModalAnswers {
  std::function<Answer(std::string_view text, Buttons buttons)> message;
  std::function<std::string(std::string_view prompt)> input;
};

class Application {
 public:
  explicit Application(Backend& backend);

  // The text screen size; only 80 x 25 is supported, which is what the form needs.
  void SetScreenSize(int cols, int rows);
  // Screen-wide colours: the background of the active form's title bar, and of the desktop
  // (every cell that no form covers).
  void SetTitleBarBackColor(int palette) { titleBarBack_ = palette; }
  void SetDesktopBackColor(int palette) { desktopBack_ = palette; }
  int TitleBarBackColor() const { return titleBarBack_; }
  int DesktopBackColor() const { return desktopBack_; }

  // Loads a form: raises its Load. Returns false when Load met a fatal error (the report has
  // been shown and the program is to end with status 1) or ended the program.
  bool load(Form& form);
  // Focus to the first control of the tab order, whose GotFocus is raised as at any focus
  // move; draws. A form not yet loaded is loaded first.
  void show(Form& form);
  void unload(Form& form);
  bool anyFormLoaded() const { return !loaded_.empty(); }

  // Runs the event loop until no form is loaded or the input has ended; Ctrl+C ends the
  // program with status 0, as an Exit button does. Returns the exit
  // status: 0 normally, the status given to End, 1 after the fatal error report. When the
  // program is over (End, the last form unloaded, a fatal error) the backend is restored;
  // when only the input has ended it is not. InputEnded from a modal box passes through,
  // after the backend has been restored.
  int run();
  // Handles one event (waiting at most timeoutMs). False when nothing was handled.
  bool step(int timeoutMs);
  bool ended() const { return ended_; }
  int exitStatus() const { return exitStatus_; }

  // Runs an event procedure as the loop does: a DosError shows the fatal report and ends the
  // program with status 1, End ends it with its status. Memory running out is the error
  // "Out of memory" at the place that `place` names, asked only then. Tests call procedures
  // through it.
  void dispatch(const std::function<void()>& procedure,
                const std::function<std::string()>& place = {});

  // The fatal error report: the form is taken off the screen, the message and the place are
  // shown, then "Press any key to return to system"; after a key the terminal is restored.
  void fatalError(const dostext::DosError& error);
  // The lines of the last fatal report ("" when there was none), for the program to print
  // once the terminal is given back, where the terminal's scrollback keeps it.
  const std::string& fatalReport() const { return fatalReport_; }
  // The DOS error number of the last fatal report; 0 when there was none.
  int fatalErrorNumber() const { return fatalErrorNumber_; }

  void SetModalAnswers(ModalAnswers answers) { modalAnswers_ = std::move(answers); }
  const ModalAnswers& modalAnswers() const { return modalAnswers_; }

  // --- for forms, controls and dialogs ---
  Backend& backend() { return backend_; }
  // Draws the forms (modal boxes last) into the grid and presents it; a terminal smaller than
  // 80 x 24 gets a notice instead (at 80 x 24 the bottom row of a full-screen form's frame is
  // left out), and there Esc, Ctrl+C, Alt+X and q end the program with status 1. Nothing once
  // the program has ended. The loops draw after every event they handle and the backend sends
  // only the cells that changed, so nothing has to mark the screen out of date.
  void render();
  // Shows `form` above the others and runs a nested loop for it until it unloads itself (the
  // message and input boxes); the calling procedure waits. Its first control takes the focus.
  // InputEnded passes through once the form is off the screen.
  void showModal(Form& form);
  // The next event for a nested loop; throws InputEnded when no event will come. Resize
  // events are handled here, and keys are held back while the terminal is too small.
  Event waitEvent();
  const Grid& grid() const { return grid_; }

 private:
  bool screenTooSmall() const;
  // Ends the program with `status`: no form stays loaded.
  void endProgram(int status);
  void resized();  // the grid follows the backend's new size
  // What the loops make of an event before a form sees it, the same in each of them: a new
  // size redraws; after the fatal report any key ends; while the terminal is too small the
  // notice keeps every event but those that end the program; Ctrl+C ends it as Exit does.
  struct Filtered {
    enum Kind { Pass, Consumed, End } kind;
    int status = 0;  // with End
  };
  Filtered filterEvent(const Event& event);
  // render() between the procedures, where memory running out is reported too.
  void draw();
  void showReport();
  // Gives back the memory held for the report once memory has run out.
  void releaseReserve() { reserve_.reset(); }

  Backend& backend_;
  // Memory held back from the start, so that the report of memory running out can still be
  // made and shown once it is given back.
  std::unique_ptr<char[]> reserve_;
  Grid grid_;
  std::vector<Form*> loaded_;
  std::vector<Form*> shown_;  // loaded and shown, the active one last
  ModalAnswers modalAnswers_;
  int titleBarBack_ = Cyan;
  int desktopBack_ = Blue;
  std::string fatalReport_;
  int fatalErrorNumber_ = 0;
  bool reporting_ = false;  // the fatal report is on the screen, waiting for a key
  bool ended_ = false;
  int exitStatus_ = 0;
};

}  // namespace forms
