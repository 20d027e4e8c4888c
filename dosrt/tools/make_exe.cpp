// make_exe STUB PROGRAM OUTPUT: joins the real-mode stub and the 32-bit program (both flat
// binaries) into one DOS .EXE.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "mz_header.h"

namespace {

bool readAll(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_exe STUB PROGRAM OUTPUT\n";
    return 2;
  }
  std::string stub, program;
  if (!readAll(argv[1], stub) || !readAll(argv[2], program)) {
    std::cerr << "make_exe: cannot read " << (stub.empty() ? argv[1] : argv[2]) << "\n";
    return 1;
  }
  stub.resize(dosrt::paddedStubSize(stub.size()), '\0');
  if (program.size() > UINT32_MAX) {
    std::cerr << "make_exe: the program (" << program.size() << " bytes) is too large\n";
    return 1;
  }
  const auto header = dosrt::mzHeader(stub.size(), static_cast<std::uint32_t>(program.size()));
  if (!header) {
    std::cerr << "make_exe: the stub (" << stub.size() << " bytes) leaves no room in its segment\n";
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header->data()), static_cast<std::streamsize>(header->size()));
  out << stub << program;
  out.close();
  if (!out) {
    std::cerr << "make_exe: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
