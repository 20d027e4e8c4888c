// The test directory and the bytes of files in it.
#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "scratch_dir.h"

namespace dostext_test {

// A fresh directory for one test, made the current directory while the test runs.
using TempDir = test_support::CurrentScratchDir;

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace dostext_test
