// The fuzz input as a file: the readers under test take a path. One file per process,
// rewritten for every input.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzing {

inline const std::string& inputPath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/fuzz-input-" + std::to_string(::getpid());
  }();
  return path;
}

inline void writeInput(std::string_view bytes) {
  const int fd = ::open(inputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) std::abort();
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

// Stops the run with a crash that libFuzzer keeps as a finding.
[[noreturn]] inline void fail() { __builtin_trap(); }
inline void check(bool condition) {
  if (!condition) fail();
}

}  // namespace fuzzing
