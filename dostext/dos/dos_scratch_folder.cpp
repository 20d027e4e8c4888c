// The scratch folder under DOS: a folder of its own in the current directory (DOS has no
// temporary place of its own), made, entered and removed with MKDIR, CHDIR and RMDIR.
#include "dostext/scratch_folder.h"

#include <utility>

#include "dos_calls.h"
#include "dos_directory.h"
#include "dostext/files.h"
#include "../shared/scratch_stand_in.h"

namespace dostext {

namespace {

// Builds a folder of copies in the current directory, lets a procedure run inside it and removes
// it afterwards. The constructor picks a free name, then fills the folder file by file; runInside
// enters it and returns to the earlier directory on every way out. Paths are kept absolute, so
// they still hold after the change of directory. Removal is best effort and reports nothing.
constexpr int kTries = 1000;  // QCREATE.000 to QCREATE.999

int callOn(std::uint16_t ax, const std::string& path, const std::string& place) {
  dosrt::RealModeRegs regs;
  return dos::callOnName(ax, path, regs, place);
}

// The current drive and directory, as "C:\DIR".
std::string currentDirectory(const std::string& place) {
  dosrt::RealModeRegs regs;
  regs.eax = 0x1900;
  dosrt::callRealModeInterrupt(0x21, regs);
  // AL counts drives from 0 for A, so 2 gives "C".
  const char drive = static_cast<char>('A' + (regs.eax & 0xFF));
  const dosrt::TransferBuffer buffer = dosrt::transferBuffer();
  regs = {};
  regs.eax = 0x4700;
  regs.edx = 0;  // the current drive
  regs.ds = buffer.segment;
  regs.esi = 0;
  if (const int error = dos::int21(regs)) dos::fail(error, place);
  std::string path{drive, ':', '\\'};
  // DOS returns the path without drive or leading backslash, hence the prefix above; in the root
  // it returns an empty string and the result is "C:\".
  for (std::size_t i = 0; i < 64 && buffer.data[i] != 0; ++i)
    path.push_back(static_cast<char>(buffer.data[i]));
  return path;
}

// A root such as "C:\" already ends in a backslash and gets no second one. The folder must not be
// empty, since its last character is read.
std::string joined(const std::string& folder, const std::string& name) {
  return folder.back() == '\\' ? folder + name : folder + '\\' + name;
}

void copyFile(const std::string& source, const std::string& target, const std::string& place) {
  std::string bytes(32 * 1024, '\0');
  const int in = dos::openFile(source, place);
  // Stays -1 until the target is open, so the handler closes only what was opened.
  int out = -1;
  try {
    out = dos::createFile(target, place);
    while (const std::size_t got = dos::readFile(in, bytes.data(), bytes.size(), place))
      dos::writeFile(out, bytes.data(), got, place);
    dos::commitFile(out, place);
  } catch (...) {
    if (out >= 0) dos::closeQuietly(out);
    dos::closeQuietly(in);
    throw;
  }
  dos::closeQuietly(in);
  // Closed outside the try block, with its error reported, because a failed close can mean an
  // incomplete copy; the source is already closed by then.
  dos::closeFile(out, place);
}

// The attributes of `path`, or -1 when nothing is there; any other failure is reported, as
// a file taken for missing would make the rehearsal fail for a reason that is not there.
int attributesAt(const std::string& path, const std::string& place) {
  dosrt::RealModeRegs regs;
  const int error = dos::callOnName(0x4300, path, regs, place);
  if (error == static_cast<int>(DosCode::FileNotFound) ||
      error == static_cast<int>(DosCode::PathNotFound))
    return -1;
  if (error != 0) dos::fail(error, place);
  return static_cast<int>(regs.ecx & 0xFFFF);
}

void copyInto(const std::string& folder, const ScratchFile& file, const std::string& who) {
  const std::string& dosName = file.dosName;
  const std::string source = resolveDosName(dosName);
  const std::string place = who + ": copying " + dosName + " to " + folder + " for the rehearsal";
  const int attributes = attributesAt(source, place);
  if (attributes < 0) return;
  const std::size_t slash = source.find_last_of("\\:");
  const std::string target =
      joined(folder, slash == std::string::npos ? source : source.substr(slash + 1));
  if ((attributes & dos::kDirectory) != 0) {
    if (const int error = callOn(0x3900, target, place)) dos::fail(error, place);
    return;
  }
  if (scratch::isStandIn(file))
    scratch::writeStandIn(source, target, file, place);
  else
    copyFile(source, target, place);
  if ((attributes & dos::kReadOnly) != 0) dos::setAttributes(target, dos::kReadOnly, place);
}

// Removes `folder` with everything in it; what cannot be removed stays. Returns the first
// error met, 0 when everything is gone.
int removeTree(const std::string& folder, const std::string& place) noexcept {
  int first = 0;
  const auto note = [&first](int error) {
    if (first == 0) first = error;
  };
  try {
    for (const dos::DirectoryEntry& entry : dos::findAll(joined(folder, "*.*"), place)) {
      const std::string path = joined(folder, entry.name);
      if ((entry.attributes & dos::kDirectory) != 0) {
        note(removeTree(path, place));
        continue;
      }
      if ((entry.attributes & dos::kReadOnly) != 0) dos::setAttributes(path, 0, place);
      note(callOn(0x4100, path, place));
    }
  } catch (const DosError& error) {
    note(error.number());  // what could not be read or unlocked is left
  }
  note(callOn(0x3A00, folder, place));
  return first;
}

}  // namespace

ScratchFolder::ScratchFolder(const std::vector<std::string>& dosNames, std::string who)
    : ScratchFolder(scratch::copiesOf(dosNames), std::move(who)) {}

ScratchFolder::ScratchFolder(const std::vector<ScratchFile>& files, std::string who)
    : who_(std::move(who)) {
  const std::string here = currentDirectory(who_ + ": current folder");
  for (int n = 0; path_.empty(); ++n) {
    const std::string digits{static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                             static_cast<char>('0' + n % 10)};
    const std::string candidate = joined(here, "QCREATE." + digits);
    const int error = callOn(0x3900, candidate, who_ + ": making " + candidate);
    if (error == 0)
      path_ = candidate;
    else if (error != static_cast<int>(DosCode::AccessDenied) || n + 1 == kTries)
      dos::fail(error, who_ + ": making " + candidate);
  }
  try {
    for (const ScratchFile& file : files) copyInto(path_, file, who_);
  } catch (...) {
    removeTree(path_, {});
    throw;
  }
}

ScratchFolder::~ScratchFolder() {
  if (!path_.empty()) removeTree(path_, {});
}

void ScratchFolder::remove() {
  const std::string place = who_ + ": removing " + path_;
  if (const int error = removeTree(path_, place)) dos::fail(error, place);
  path_.clear();
}

// DOS keeps the current directory after the program ends, so a failure to return is
// tried once more and then reported, never left unsaid.
void ScratchFolder::runInside(const std::function<void()>& procedure) const {
  const std::string back = currentDirectory(who_ + ": current folder");
  const auto returnTo = [this, &back] {
    const std::string place = who_ + ": returning to " + back;
    if (callOn(0x3B00, back, place) == 0) return;
    if (const int error = callOn(0x3B00, back, place)) dos::fail(error, place);
  };
  if (const int error = callOn(0x3B00, path_, who_ + ": entering " + path_))
    dos::fail(error, who_ + ": entering " + path_);
  try {
    procedure();
  } catch (...) {
    returnTo();
    throw;
  }
  returnTo();
}

}  // namespace dostext
