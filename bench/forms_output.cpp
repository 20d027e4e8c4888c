// What the terminal backend sends for QUELMAR's form (Form1, 43 controls): the bytes of the
// first full frame, of one character typed into a text box, of one Tab, and the time to draw
// a frame. The backend runs on a pseudo-terminal of 80 x 25 whose other side is read and
// counted, with keys written into it as a terminal would send them. Beside the first three
// stand dialog(1)'s (curses' own optimiser) for a form of twelve labelled fields on the same
// terminal, where dialog is installed (apt-get install dialog; the figures are left out
// otherwise): its start and first frame together, a character typed into a field, a Tab from
// the field to the buttons.
//   bench_forms_output [TERM...]   (default: xterm-256color screen xterm in a UTF-8 locale,
//                                   then xterm-256color in the C locale)
// Build with -DCMAKE_BUILD_TYPE=Release. Prints figures; checks only that the keys arrived.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "forms/checkbox.h"
#include "forms/terminal/terminal_backend.h"

namespace {

namespace fs = std::filesystem;

const char* kConfig =
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n"
    "\r\n1\r\nYU\r\nBBSNODE\r\n>\r\n\\>\r\nPassword:\r\nAYAPP\r\n60\r\n20\r\n";

// The terminal's side of the pseudo-terminal: reads and counts everything the program sends.
class TerminalSide {
 public:
  explicit TerminalSide(int master) : master_(master), reader_([this] { drain(); }) {}
  ~TerminalSide() {
    stop_ = true;
    reader_.join();
  }
  void type(std::string_view keys) {
    if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      throw std::runtime_error("cannot write to the pseudo-terminal");
  }
  std::uint64_t received() const { return received_; }

 private:
  void drain() {
    char buffer[65536];
    while (!stop_) {
      pollfd in{master_, POLLIN, 0};
      if (::poll(&in, 1, 20) <= 0) continue;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) received_ += static_cast<std::uint64_t>(n);
    }
  }
  int master_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> received_{0};
  std::thread reader_;
};

// Where dialog(1) is on the PATH; empty when it is not installed.
std::string findDialog() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string candidate = std::string(rest.substr(0, colon)) + "/dialog";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return {};
}

// Everything dialog sends until it has been quiet for a while (it draws without telling when
// it is done); `first`: the wait for its start.
std::uint64_t quietBytes(int master, int firstMs) {
  std::uint64_t bytes = 0;
  char buffer[65536];
  for (int wait = firstMs;; wait = 300) {
    pollfd in{master, POLLIN, 0};
    if (::poll(&in, 1, wait) <= 0) return bytes;
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return bytes;
    bytes += static_cast<std::uint64_t>(n);
  }
}

struct DialogFigures {
  std::uint64_t firstFrame = 0;  // with its start
  std::uint64_t typed = 0;
  std::uint64_t tab = 0;
};

std::optional<DialogFigures> measureDialog(const std::string& dialog, const std::string& term) {
  const char* labels[] = {"BBS",
                          "Canale",
                          "Inizio ore",
                          "Tipo di trasferimento",
                          "Ritardo di connesione",
                          "Tempo medio di risp.",
                          "Prompt BBS",
                          "Prompt DOS",
                          "Prompt P.W.",
                          "File",
                          "Macro",
                          "Lista"};
  std::vector<std::string> args = {dialog, "--form", "Quelmar ver 1.5", "25", "80", "16"};
  int row = 0;
  for (const char* label : labels) {
    const std::string at = std::to_string(++row);
    for (const char* field : {label, at.c_str(), "1", "", at.c_str(), "24", "24", "40"})
      args.emplace_back(field);
  }
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) throw std::runtime_error("forkpty failed");
  if (child == 0) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::setenv("TERM", term.c_str(), 1);
    ::execv(dialog.c_str(), argv.data());
    ::_exit(127);
  }
  DialogFigures figures;
  const auto key = [master](std::string_view bytes) {
    if (::write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("cannot write to dialog's pseudo-terminal");
    return quietBytes(master, 2000);
  };
  figures.firstFrame = quietBytes(master, 5000);
  figures.typed = key("a");
  figures.tab = key("\t");
  ::kill(child, SIGTERM);
  quietBytes(master, 100);
  ::close(master);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (figures.firstFrame == 0) return std::nullopt;
  return figures;
}

double microseconds(int times, const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) work();
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  return took.count() / times;
}

void measure(const std::string& term, const std::string& dialog) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  std::setlocale(LC_ALL, "");
  {
    TerminalSide side(master);
    forms::TerminalOptions options;
    options.inputFd = slave;
    options.outputFd = slave;
    options.termName = term;
    options.installSignalHandlers = false;
    forms::TerminalBackend terminal(options);
    forms::Application app(terminal);
    Form1 form(app);
    const std::uint64_t setUp = terminal.bytesWritten();
    if (!app.load(form)) throw std::runtime_error("Form1_Load failed");
    app.show(form);
    const std::uint64_t firstFrame = terminal.bytesWritten() - setUp;

    const auto key = [&](std::string_view bytes) {
      const std::uint64_t before = terminal.bytesWritten();
      side.type(bytes);
      if (!app.step(2000)) throw std::runtime_error("the key did not arrive");
      return terminal.bytesWritten() - before;
    };
    const forms::Control* focused = form.ActiveControl();
    const std::uint64_t typedFirst = key("a");
    const std::uint64_t typedNext = key("b");
    const std::string typedInto = focused ? focused->Name() : "?";
    const std::uint64_t tab = key("\t");
    const std::string tabTo = form.ActiveControl() ? form.ActiveControl()->Name() : "?";
    const std::uint64_t shiftTab = key("\x1b[Z");
    // Tab once round the whole tab order: the largest and the average step.
    std::uint64_t tabMost = 0, tabSum = 0, checkBoxSpace = 0;
    std::string tabMostTo;
    int tabs = 0;
    std::string checkBoxName;
    const forms::Control* start = form.ActiveControl();
    do {
      const std::uint64_t bytes = key("\t");
      if (bytes > tabMost) {
        tabMost = bytes;
        tabMostTo = form.ActiveControl() ? form.ActiveControl()->Name() : "?";
      }
      tabSum += bytes;
      ++tabs;
      const auto* box = dynamic_cast<const forms::CheckBox*>(form.ActiveControl());
      if (box && checkBoxName.empty()) {
        checkBoxName = box->Name();
        checkBoxSpace = key(" ");
      }
    } while (form.ActiveControl() != start && tabs < 100);
    form.Combo1.SetFocus();
    app.render();
    const std::uint64_t altDown = key("\x1b[1;3B");
    const std::uint64_t comboEsc = key("\x1b");
    std::uint64_t repaintBytes = 0;
    const double unchanged = microseconds(2000, [&] { app.render(); });
    const double full = microseconds(300, [&] {
      const std::uint64_t before = terminal.bytesWritten();
      terminal.repaint();
      app.render();
      repaintBytes = terminal.bytesWritten() - before;
    });
    std::printf("%s (%s, %s colours)\n", term.c_str(), terminal.utf8() ? "UTF-8" : "ASCII",
                terminal.colourDepth() == forms::term::ColourDepth::Sixteen ? "16"
                : terminal.colourDepth() == forms::term::ColourDepth::Mono  ? "no"
                                                                            : "8");
    const std::optional<DialogFigures> other =
        dialog.empty() ? std::nullopt : measureDialog(dialog, term);
    const auto beside = [&other](std::uint64_t DialogFigures::*figure) {
      return other ? "; dialog(1) " + std::to_string((*other).*figure) : std::string();
    };
    std::printf("  start (alternate screen, mouse)  %6llu bytes\n",
                static_cast<unsigned long long>(setUp));
    std::printf(
        "  first full frame                 %6llu bytes   (target <= 1800); with the start "
        "%llu%s\n",
        static_cast<unsigned long long>(firstFrame),
        static_cast<unsigned long long>(setUp + firstFrame),
        beside(&DialogFigures::firstFrame).c_str());
    std::printf("  one character typed into %-9s %3llu bytes   (target < 16); the next %llu%s\n",
                typedInto.c_str(), static_cast<unsigned long long>(typedFirst),
                static_cast<unsigned long long>(typedNext), beside(&DialogFigures::typed).c_str());
    std::printf("  Tab (to %-9s)                %4llu bytes   (target < 64); Shift+Tab %llu%s\n",
                tabTo.c_str(), static_cast<unsigned long long>(tab),
                static_cast<unsigned long long>(shiftTab), beside(&DialogFigures::tab).c_str());
    std::printf(
        "  Tab round all %2d stops           %6llu bytes at most (to %s), %.1f on average\n", tabs,
        static_cast<unsigned long long>(tabMost), tabMostTo.c_str(),
        static_cast<double>(tabSum) / tabs);
    std::printf("  Space on the check box %-9s %4llu bytes\n", checkBoxName.c_str(),
                static_cast<unsigned long long>(checkBoxSpace));
    std::printf("  Alt+Down opens Combo1's list     %6llu bytes; Esc closes it %llu\n",
                static_cast<unsigned long long>(altDown),
                static_cast<unsigned long long>(comboEsc));
    std::printf("  frame drawn, nothing changed     %8.1f us\n", unchanged);
    std::printf("  frame drawn and sent in full     %8.1f us   (%llu bytes)\n", full,
                static_cast<unsigned long long>(repaintBytes));
    terminal.restore();
  }
  ::close(slave);
  ::close(master);
}

}  // namespace

int main(int argc, char** argv) {
  // The form is shown as a UTF-8 terminal shows it: box drawing costs three bytes a cell.
  ::setenv("LC_ALL", "C.UTF-8", 1);
  std::vector<std::string> terms(argv + 1, argv + argc);
  const bool defaults = terms.empty();
  if (defaults) terms = {"xterm-256color", "screen", "xterm"};
  const fs::path scratch =
      fs::temp_directory_path() / ("forms_output_bench." + std::to_string(getpid()));
  fs::create_directories(scratch);
  fs::current_path(scratch);
  std::ofstream("QUELMAR.CFG", std::ios::binary) << kConfig;
  const std::string dialog = findDialog();
  if (dialog.empty())
    std::printf("dialog(1) is not installed (apt-get install dialog): its figures are left out\n");
  int status = 0;
  try {
    for (const std::string& term : terms) measure(term, dialog);
    if (defaults) {
      ::setenv("LC_ALL", "C", 1);  // box drawing and accents as plain ASCII
      measure("xterm-256color", dialog);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_forms_output: %s\n", error.what());
    status = 1;
  }
  fs::current_path("/");
  fs::remove_all(scratch);
  return status;
}
