// The host-file viewer on a large TSTHOST.MAC, through the headless form in a scratch
// directory: "Macro &File" (read and join the lines, fill the box), moving through the text
// with the keys, an edit in the middle, and Ctrl+F2 (write the work copy, fsync, replace).
// Every key goes through the event loop, which draws the screen after each one.
//   bench_viewer [SIZE_MIB]        (default: 5)
// The bench holds no copy of the file: it writes it a block at a time and checks the saved file
// by its size and a checksum, so the peak resident memory is the program's own. Targets: at
// most twice the file plus 4 MiB resident through open, edits and save; opening and saving
// under 50 ms. Times are medians of kRuns runs.
// Build with -DCMAKE_BUILD_TYPE=Release. Prints figures; checks only that the result is right.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "forms/headless.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRuns = 3;

const char* kConfig =
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n"
    "\r\n1\r\nYU\r\nBBSNODE\r\n>\r\n\\>\r\nPassword:\r\nAYAPP\r\n60\r\n20\r\n";

// A checksum of bytes fed in pieces (FNV-1a).
struct Checksum {
  std::uint64_t value = 1469598103934665603ULL;
  void feed(std::string_view bytes) {
    for (const char c : bytes) value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
};

struct MacroFile {
  std::uint64_t size = 0;
  long lines = 0;
  std::uint64_t checksum = 0;
};

// Writes a TSTHOST.MAC of at least `bytes` bytes, a block at a time.
MacroFile writeMacroFile(const fs::path& path, long long bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  MacroFile file;
  Checksum sum;
  for (long b = 0; static_cast<long long>(file.size) < bytes; ++b) {
    const std::string block =
        ":M" + std::to_string(b) + " 2\r\n1 UL D\r\n2 CONNECT BBSNODE\r\n3 DELAY 20 \r\n" +
        "6 +WAITSTRING 60 (5000) >\r\n 30  +SAY YU C:\\UPLOAD\\FILE" + std::to_string(b) +
        ".ZIP\r\n 31  +WAITSTRING 60 ( 31 ) >\r\n 33  +IFYAPPERROR 30 \r\n5000 DISC\r\n" +
        "5001 UL E\r\n";
    out << block;
    sum.feed(block);
    file.size += block.size();
    file.lines += static_cast<long>(std::count(block.begin(), block.end(), '\n'));
  }
  file.checksum = sum.value;
  return file;
}

std::uint64_t checksumOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Checksum sum;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    sum.feed(std::string_view(buffer, static_cast<std::size_t>(in.gcount())));
  return sum.value;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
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
  const long beforeKiB = peakKiB();

  std::vector<double> open, save, editSave, pageDowns, downs, ends, typed;
  constexpr int kPages = 1000, kDowns = 5000, kEnds = 200, kTyped = 200;
  MacroFile original;
  for (int run = 0; run < kRuns; ++run) {
    original = writeMacroFile("TSTHOST.MAC", mib * 1024 * 1024);
    Session s;
    open.push_back(seconds([&] {
      s.screen.alt('F');
      s.pump();
    }));
    if (s.form.File.Text().size() != original.size - 2) throw std::runtime_error("text differs");
    save.push_back(seconds([&] { s.keys(forms::Key::F2, forms::ShiftCtrl, 1); }));
    if (fs::file_size("TSTHOST.MAC") != original.size ||
        checksumOf("TSTHOST.MAC") != original.checksum)
      throw std::runtime_error("save without edits changed the file");

    pageDowns.push_back(seconds([&] { s.keys(forms::Key::PageDown, 0, kPages); }) / kPages);
    downs.push_back(seconds([&] { s.keys(forms::Key::Down, 0, kDowns); }) / kDowns);
    // Ctrl+End and Ctrl+Home: the whole text in one key.
    ends.push_back(seconds([&] {
                     for (int i = 0; i < kEnds / 2; ++i) {
                       s.screen.key(forms::Key::End, forms::ShiftCtrl);
                       s.screen.key(forms::Key::Home, forms::ShiftCtrl);
                     }
                     s.pump();
                   }) / kEnds);
    s.keys(forms::Key::PageDown, 0, 5000);  // about the middle of the file
    typed.push_back(seconds([&] {
                      for (int i = 0; i < kTyped; ++i) s.screen.type("X");
                      s.pump();
                    }) / kTyped);
    editSave.push_back(seconds([&] { s.keys(forms::Key::F2, forms::ShiftCtrl, 1); }));
    if (fs::file_size("TSTHOST.MAC") != original.size + kTyped)
      throw std::runtime_error("edit not saved");
  }
  const long peak = peakKiB();
  const long targetKiB = static_cast<long>(2 * original.size / 1024) + 4 * 1024;

  std::printf("TSTHOST.MAC: %ju bytes, %ld lines; medians of %d runs\n",
              static_cast<uintmax_t>(original.size), original.lines, kRuns);
  std::printf("  open (Macro File)          %9.3f ms   target under 50 ms\n", median(open) * 1e3);
  std::printf("  save, no edits (Ctrl+F2)   %9.3f ms   file byte-identical\n", median(save) * 1e3);
  std::printf("  save after edits           %9.3f ms   target under 50 ms\n",
              median(editSave) * 1e3);
  std::printf("  PgDn                       %9.3f ms per key\n", median(pageDowns) * 1e3);
  std::printf("  Down                       %9.3f ms per key\n", median(downs) * 1e3);
  std::printf("  Ctrl+End / Ctrl+Home       %9.3f ms per key\n", median(ends) * 1e3);
  std::printf("  typing in the middle       %9.3f ms per key\n", median(typed) * 1e3);
  std::printf("  peak resident memory       %9ld KiB   before opening %ld KiB; target %ld KiB "
              "(twice the file + 4 MiB)\n",
              peak, beforeKiB, targetKiB);
  fs::current_path("/");
  fs::remove_all(scratch);
  return 0;
}
