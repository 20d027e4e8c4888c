// The host-file viewer on a large TSTHOST.MAC, through the headless form in a scratch
// directory: "Macro &File" (read and join the lines, fill the box), moving through the text
// with the keys, an edit in the middle, and Ctrl+F2 (write the work copy, fsync, replace).
// Every key goes through the event loop, which draws the screen after each one.
//   bench_viewer [SIZE_MIB]        (default: 5)
// Build with -DCMAKE_BUILD_TYPE=Release. Prints figures; checks only that the result is right.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "form1.h"
#include "forms/application.h"
#include "forms/headless.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRuns = 3;

const char* kConfig =
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n"
    "\r\n1\r\nYU\r\nBBSNODE\r\n>\r\n\\>\r\nPassword:\r\nAYAPP\r\n60\r\n20\r\n";

std::string macroFile(long long bytes) {
  std::string text;
  text.reserve(static_cast<std::size_t>(bytes) + 512);
  for (long b = 0; static_cast<long long>(text.size()) < bytes; ++b)
    text += ":M" + std::to_string(b) + " 2\r\n1 UL D\r\n2 CONNECT BBSNODE\r\n3 DELAY 20 \r\n" +
            "6 +WAITSTRING 60 (5000) >\r\n 30  +SAY YU C:\\UPLOAD\\FILE" + std::to_string(b) +
            ".ZIP\r\n 31  +WAITSTRING 60 ( 31 ) >\r\n 33  +IFYAPPERROR 30 \r\n5000 DISC\r\n" +
            "5001 UL E\r\n";
  return text;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

struct Session {
  forms::HeadlessBackend screen;
  forms::Application app{screen};
  Form1 form{app};

  Session() {
    if (!app.load(form)) throw std::runtime_error("Form1_Load failed");
    app.show(form);
  }
  void pump() {
    while (!app.ended() && screen.pending() > 0) app.step(0);
    if (app.ended()) throw std::runtime_error("the program ended: " + screen.row(0));
  }
  void keys(forms::Key key, int shift, int times) {
    for (int i = 0; i < times; ++i) screen.key(key, shift);
    pump();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const long mib = argc > 1 ? std::atol(argv[1]) : 5;
  const fs::path scratch = fs::temp_directory_path() / ("viewer_bench." + std::to_string(getpid()));
  fs::create_directories(scratch);
  fs::current_path(scratch);
  std::ofstream("QUELMAR.CFG", std::ios::binary) << kConfig;
  const std::string original = macroFile(mib * 1024 * 1024);
  std::ofstream("TSTHOST.MAC", std::ios::binary) << original;
  const long lines = static_cast<long>(std::count(original.begin(), original.end(), '\n'));

  double open = 1e9, save = 1e9, editSave = 1e9;
  double pageDowns = 1e9, downs = 1e9, ends = 1e9, typed = 1e9;
  constexpr int kPages = 1000, kDowns = 5000, kEnds = 200, kTyped = 200;
  for (int run = 0; run < kRuns; ++run) {
    std::ofstream("TSTHOST.MAC", std::ios::binary | std::ios::trunc) << original;
    Session s;
    open = std::min(open, seconds([&] {
                      s.screen.alt('F');
                      s.pump();
                    }));
    if (s.form.File.Text().size() != original.size() - 2) throw std::runtime_error("text differs");
    save = std::min(save, seconds([&] { s.keys(forms::Key::F2, forms::ShiftCtrl, 1); }));
    if (readAll("TSTHOST.MAC") != original)
      throw std::runtime_error("save without edits changed the file");

    pageDowns =
        std::min(pageDowns, seconds([&] { s.keys(forms::Key::PageDown, 0, kPages); }) / kPages);
    downs = std::min(downs, seconds([&] { s.keys(forms::Key::Down, 0, kDowns); }) / kDowns);
    // Ctrl+End and Ctrl+Home: the whole text in one key.
    ends = std::min(ends, seconds([&] {
                            for (int i = 0; i < kEnds / 2; ++i) {
                              s.screen.key(forms::Key::End, forms::ShiftCtrl);
                              s.screen.key(forms::Key::Home, forms::ShiftCtrl);
                            }
                            s.pump();
                          }) / kEnds);
    s.keys(forms::Key::PageDown, 0, 5000);  // about the middle of the file
    typed = std::min(typed, seconds([&] {
                              for (int i = 0; i < kTyped; ++i) s.screen.type("X");
                              s.pump();
                            }) / kTyped);
    editSave = std::min(editSave, seconds([&] { s.keys(forms::Key::F2, forms::ShiftCtrl, 1); }));
    if (fs::file_size("TSTHOST.MAC") != original.size() + kTyped)
      throw std::runtime_error("edit not saved");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);

  std::printf("TSTHOST.MAC: %zu bytes, %ld lines; best of %d runs\n", original.size(), lines,
              kRuns);
  std::printf("  open (Macro File)          %9.3f ms\n", open * 1e3);
  std::printf("  save, no edits (Ctrl+F2)   %9.3f ms   file byte-identical\n", save * 1e3);
  std::printf("  save after edits           %9.3f ms\n", editSave * 1e3);
  std::printf("  PgDn                       %9.3f ms per key\n", pageDowns * 1e3);
  std::printf("  Down                       %9.3f ms per key\n", downs * 1e3);
  std::printf("  Ctrl+End / Ctrl+Home       %9.3f ms per key\n", ends * 1e3);
  std::printf("  typing in the middle       %9.3f ms per key\n", typed * 1e3);
  std::printf("  peak resident memory       %9ld KiB\n", usage.ru_maxrss);
  fs::current_path("/");
  fs::remove_all(scratch);
  return 0;
}
