// FILECASE.EXE: runs the file cases over the DOS file layer in the current directory and
// writes what each ended with to RESULTS.TXT. With the argument ALL it runs also the cases that
// DOSBox cannot show, to see what it does there.
#include <cstring>

#include "dos_calls.h"
#include "file_cases.h"

namespace {

void setReadOnly(const std::string& path) {
  dostext::dos::setAttributes(path, dostext::dos::kReadOnly, "making " + path + " read-only");
}

}  // namespace

int main(int argc, char** argv) {
  const bool all = argc > 1 && std::strcmp(argv[1], "ALL") == 0;
  filecases::writeFile("RESULTS.TXT", filecases::runCases({setReadOnly}, !all));
  return 0;
}
