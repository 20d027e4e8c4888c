// FILECASE.EXE: runs the file cases over the DOS file layer in the current directory and
// writes what each ended with to RESULTS.TXT.
#include "dos_calls.h"
#include "file_cases.h"

namespace {

void setReadOnly(const std::string& path) {
  dostext::dos::setAttributes(path, dostext::dos::kReadOnly, "making " + path + " read-only");
}

}  // namespace

int main() {
  filecases::writeFile("RESULTS.TXT", filecases::runCases({setReadOnly}));
  return 0;
}
