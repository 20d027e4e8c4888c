// A folder of its own for a trial run: copies of some of the current directory's files, where a
// procedure runs first so that its questions and file errors are known before the real files
// change. Removed with everything in it at the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dostext {

// One file of a scratch folder. With `onlyHeadersOf` given (a macro name, upper-cased), its
// stand-in holds only the file's block headers of that macro, in their order, after an empty
// line that makes it a DOS text whatever bytes they hold: all that a trial asking about those
// headers needs, found by reading the file once instead of copying it. With `noLines`, the
// stand-in is that empty line alone, for a trial that depends on none of the file's lines; the
// file is opened, so that one that cannot be read fails the trial, but not read.
struct ScratchFile {
  std::string dosName;
  std::string onlyHeadersOf;
  bool noLines = false;
};

class ScratchFolder {
 public:
  // Makes the folder in the system's temporary place and copies into it those of `dosNames`
  // that the current directory holds (found as resolveDosName finds them), with their content
  // and read-only state, under the names they have there. A folder in the way of a file is
  // copied as an empty folder, so that the trial meets the same failure. DosError when the
  // folder or a copy cannot be made, with a place that begins with `who`; nothing is left
  // behind then.
  ScratchFolder(const std::vector<std::string>& dosNames, std::string who);
  // The same with stand-ins where the files ask for them.
  ScratchFolder(const std::vector<ScratchFile>& files, std::string who);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

  // Runs `procedure` with the folder as the current directory; the previous one comes back
  // afterwards, also when the procedure throws.
  void runInside(const std::function<void()>& procedure) const;

  // Removes the folder with everything in it now, so that a folder left behind is reported:
  // DosError, with a place that begins with `who`, when something cannot be removed. The
  // destructor removes what it can and says nothing, for a trial that already failed.
  void remove();

 private:
  std::string who_;
  std::string path_;
};

}  // namespace dostext
