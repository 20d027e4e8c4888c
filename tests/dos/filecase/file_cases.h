// The file cases that the DOS file layer (in DOSBox, by FILECASE.EXE) and the Linux one run
// alike: each case works in a folder of its own through the file layer's interface only, ends
// with the DOS error number it expects (0: none) and notes what it saw. The files left behind
// are compared byte for byte between the two platforms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dostext/error.h"
#include "dostext/file_identity.h"
#include "dostext/files.h"
#include "dostext/guarded_rewrite.h"
#include "dostext/lines.h"
#include "dostext/scratch_folder.h"

namespace filecases {

// What a platform does for the cases besides the file layer: a DOS read-only file is made with
// the read-only attribute under DOS, by clearing the owner-write bit on Linux. DOSBox keeps no
// read-only attribute (43h sets nothing, and it deletes and rewrites such a file), so in DOSBox
// ROATTR.COM, resident, keeps it and refuses what DOS refuses; it also refuses, as DOS does, a
// create over a folder, which DOSBox answers with 2.
struct Platform {
  void (*setReadOnly)(const std::string& path);
};

struct Case {
  const char* name;
  const char* folder;  // made empty, beside the others, before the cases run
  int expected;        // the DOS error number the case ends with
  std::string note;    // what it saw on the way
  void (*run)(const Platform&, std::string& note);
};

inline std::string at(const char* folder, const char* name) {
  return dostext::resolveDosName(std::string(folder) + "\\" + name);
}

inline void writeFile(const std::string& path, const std::vector<std::string>& lines) {
  dostext::LineWriter out(path, "writing " + path);
  for (const std::string& line : lines) out.writeLine(line);
  out.close(true);
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  dostext::LineWriter out(path, "writing " + path);
  out.write(bytes);
  out.close(true);
}

// The lines of a file as "a|b|c", bytes below 32 as \xNN, a line of more than 60 bytes as its
// length ("(1000 bytes)").
inline std::string linesOf(const std::string& path) {
  dostext::LineReader in(path, "reading " + path);
  std::string seen;
  std::string line;
  for (bool first = true; in.next(line); first = false) {
    if (!first) seen += '|';
    if (line.size() > 60) {
      seen += "(" + std::to_string(line.size()) + " bytes)";
      continue;
    }
    for (const char c : line) {
      if (static_cast<unsigned char>(c) >= 32) {
        seen += c;
        continue;
      }
      seen += "\\x";
      seen += "0123456789ABCDEF"[(c >> 4) & 15];
      seen += "0123456789ABCDEF"[c & 15];
    }
  }
  return seen;
}

inline std::string sizeOf(const std::string& path) {
  const dostext::FileIdentity id = dostext::identityOf(path, "identity of " + path);
  return id.exists ? "size " + std::to_string(id.size) : "absent";
}

inline const std::string kLongLine(1000, 'w');

// Line n of a long text: its number and letters up to 60 bytes.
inline std::string numberedLine(int n) {
  std::string line = std::to_string(n) + " ";
  while (line.size() < 60) line += static_cast<char>('a' + (n + line.size()) % 26);
  return line;
}
inline constexpr std::size_t kFullDiskBytes = 200 * 1024;  // beyond the test's file size limit

inline std::vector<Case> cases() {
  return {
      {"create", "CREATE", 0, "size 1014 first||\x82|(1000 bytes)",
       [](const Platform&, std::string& note) {
         const std::string path = at("CREATE", "NEW.TXT");
         writeFile(path, {"first", "", "\x82", kLongLine});
         note = sizeOf(path) + " " + linesOf(path);
       }},
      {"create empties an existing file", "RECREATE", 0, "short",
       [](const Platform&, std::string& note) {
         const std::string path = at("RECREATE", "OLD.TXT");
         writeFile(path, {kLongLine, kLongLine});
         writeFile(path, {"short"});
         note = linesOf(path);
       }},
      {"read dos and unix texts, found in any case", "READ", 0,
       "dos|lone|cr|\\x0Alf in dos / unix|lf|crlf|cr|last",
       [](const Platform&, std::string& note) {
         writeBytes(at("READ", "DOS.TXT"),
                    "dos\r\nlone\rcr\r\n\nlf in dos\x1A"
                    "after the end");
         writeBytes(at("READ", "UNIX.TXT"), "unix\nlf\ncrlf\r\ncr\rlast");
         note = linesOf(at("read", "dos.txt")) + " / " + linesOf(at("Read", "Unix.Txt"));
       }},
      // Longer than the transfer buffer (32 to 60 KiB), so that DOS reads it in several parts.
      {"read a text longer than the transfer buffer", "LONG", 0, "size 62000, 1000 lines in order",
       [](const Platform&, std::string& note) {
         const std::string path = at("LONG", "LONG.TXT");
         std::vector<std::string> lines;
         for (int n = 0; n < 1000; ++n) lines.push_back(numberedLine(n));
         writeFile(path, lines);
         dostext::LineReader in(path, "reading");
         int count = 0;
         bool inOrder = true;
         for (std::string_view line; in.nextView(line); ++count)
           inOrder = inOrder && line == numberedLine(count);
         note = sizeOf(path) + ", " + std::to_string(count) +
                (inOrder ? " lines in order" : " lines, not in order");
       }},
      {"read past the end", "PASTEND", 100, "",
       [](const Platform&, std::string&) {
         const std::string path = at("PASTEND", "ONE.TXT");
         writeFile(path, {"only"});
         dostext::LineReader in(path, "reading");
         in.readLine();
         in.readLine();
       }},
      {"open a missing file", "MISSING", 2, "absent, not read-only",
       [](const Platform&, std::string& note) {
         const std::string path = at("MISSING", "NONE.TXT");
         note = sizeOf(path) + (dostext::isReadOnly(path) ? ", read-only" : ", not read-only");
         dostext::LineReader in(path, "reading");
       }},
      {"delete a missing file", "MISSDEL", 2, "",
       [](const Platform&, std::string&) {
         dostext::deleteFile(at("MISSDEL", "NONE.TXT"), "deleting");
       }},
      {"open in a missing folder", "NOFOLDER", 3, "",
       [](const Platform&, std::string&) {
         dostext::LineReader in(at("NOFOLDER", "NONE\\X.TXT"), "reading");
       }},
      {"create in a missing folder", "NOFOLDC", 3, "",
       [](const Platform&, std::string&) {
         dostext::LineWriter out(at("NOFOLDC", "NONE\\X.TXT"), "writing");
       }},
      {"create on a missing drive", "NODRIVE", 3, "",
       [](const Platform&, std::string&) {
         dostext::LineWriter out(dostext::resolveDosName("Q:\\X.TXT"), "writing");
       }},
      {"delete", "DELETE", 0, "absent",
       [](const Platform&, std::string& note) {
         const std::string path = at("DELETE", "GONE.TXT");
         writeFile(path, {"soon gone"});
         dostext::deleteFile(path, "deleting");
         note = sizeOf(path);
       }},
      {"replace through the work copy", "REPLACE", 0, "new|lines, size 12, work copy absent",
       [](const Platform&, std::string& note) {
         const std::string host = at("REPLACE", "HOST.TXT");
         const std::string work = at("REPLACE", "FILE.TMP");
         writeFile(host, {"old"});
         writeFile(work, {"new", "lines"});
         dostext::replaceFile(work, host, "replacing");
         note = linesOf(host) + ", " + sizeOf(host) + ", work copy " + sizeOf(work);
       }},
      {"replace a missing file", "REPNEW", 0, "made",
       [](const Platform&, std::string& note) {
         const std::string work = at("REPNEW", "FILE.TMP");
         writeFile(work, {"made"});
         dostext::replaceFile(work, at("REPNEW", "HOST.TXT"), "replacing");
         note = linesOf(at("REPNEW", "HOST.TXT"));
       }},
      {"replace only if unchanged", "UNCHANGD", 0, "kept: theirs, work copy size 6",
       [](const Platform&, std::string& note) {
         const std::string host = at("UNCHANGD", "HOST.TXT");
         const std::string work = at("UNCHANGD", "FILE.TMP");
         writeFile(host, {"old"});
         const dostext::FileIdentity before = dostext::identityOf(host, "identity");
         writeFile(host, {"theirs"});
         writeFile(work, {"ours"});
         const bool replaced = dostext::replaceFileIfUnchanged(work, host, before, "replacing");
         note = std::string(replaced ? "replaced: " : "kept: ") + linesOf(host) + ", work copy " +
                sizeOf(work);
       }},
      {"rewrite under the lock", "GUARDED", 0, "replaced: OLD|TEXT",
       [](const Platform&, std::string& note) {
         dostext::HostRewrite rewrite;
         rewrite.hostPath = at("GUARDED", "HOST.TXT");
         rewrite.workPath = at("GUARDED", "FILE.TMP");
         writeFile(rewrite.hostPath, {"old", "text"});
         const bool replaced = dostext::rewriteUnderLock(rewrite, [&] {
           dostext::LineReader in(rewrite.hostPath, "reading");
           dostext::LineWriter out(rewrite.workPath, "writing");
           for (std::string line; in.next(line);) {
             for (char& c : line) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
             out.writeLine(line);
           }
           out.close(true);
           return true;
         });
         note = std::string(replaced ? "replaced: " : "kept: ") + linesOf(rewrite.hostPath);
       }},
      {"create over a folder", "INWAY/SUB", 5, "read-only",
       [](const Platform&, std::string& note) {
         note = dostext::isReadOnly(at("INWAY", "SUB")) ? "read-only" : "writable";
         dostext::LineWriter out(at("INWAY", "SUB"), "writing");
       }},
      {"open a folder as a file", "OPENDIR/SUB", 5, "",
       [](const Platform&, std::string&) {
         dostext::LineReader in(at("OPENDIR", "SUB"), "reading");
       }},
      // The rehearsal's folder: the files named are copied in (a folder as an empty folder, a
      // missing name not at all), the procedure runs inside it, and then it is gone.
      {"rehearse in a scratch folder", "SCRATCH/SUB", 0,
       "inside: a|b, SUB read-only, NONE.TXT absent; after: scratch absent, a|b",
       [](const Platform&, std::string& note) {
         writeFile(at("SCRATCH", "A.TXT"), {"a", "b"});
         std::string scratch;
         {
           const dostext::ScratchFolder folder(
               {"scratch\\a.txt", "SCRATCH\\SUB", "SCRATCH\\NONE.TXT"}, "rehearsal");
           scratch = folder.path();
           folder.runInside([&] {
             writeFile(dostext::resolveDosName("SUB\\C.TXT"), {"made inside"});
             note =
                 "inside: " + linesOf(dostext::resolveDosName("A.TXT")) + ", SUB " +
                 (dostext::isReadOnly(dostext::resolveDosName("SUB")) ? "read-only" : "writable") +
                 ", NONE.TXT " + sizeOf(dostext::resolveDosName("NONE.TXT"));
           });
         }
         note += "; after: scratch " + sizeOf(scratch) + ", " + linesOf(at("SCRATCH", "A.TXT"));
       }},
      // A read-only file is read-only in the rehearsal's folder too, and the folder still goes.
      {"rehearse with a read-only file", "SCRRO", 0,
       "inside: read-only, rewrite refused with 5; after: scratch absent, read-only",
       [](const Platform& platform, std::string& note) {
         const std::string host = at("SCRRO", "HOST.TXT");
         writeFile(host, {"host"});
         platform.setReadOnly(host);
         std::string scratch;
         {
           const dostext::ScratchFolder folder({"SCRRO\\HOST.TXT"}, "rehearsal");
           scratch = folder.path();
           folder.runInside([&] {
             const std::string copy = dostext::resolveDosName("HOST.TXT");
             note =
                 std::string("inside: ") + (dostext::isReadOnly(copy) ? "read-only" : "writable");
             try {
               writeFile(copy, {"changed"});
               note += ", rewritten";
             } catch (const dostext::DosError& error) {
               note += ", rewrite refused with " + std::to_string(error.number());
             }
           });
         }
         note += "; after: scratch " + sizeOf(scratch) + ", " +
                 (dostext::isReadOnly(host) ? "read-only" : "writable");
       }},
      // A full disk: DOS writes fewer bytes than asked (the test caps the files' size), the
      // work copy is not whole and the host file stays as it was.
      {"full disk", "FULL", 101, "",
       [](const Platform&, std::string&) {
         const std::string host = at("FULL", "HOST.TXT");
         writeFile(host, {"kept"});
         dostext::LineWriter out(at("FULL", "FILE.TMP"), "writing");
         for (std::size_t n = 0; n < kFullDiskBytes; n += kLongLine.size() + 2)
           out.writeLine(kLongLine);
         out.close(true);
         dostext::replaceFile(at("FULL", "FILE.TMP"), host, "replacing");
       }},
      {"read-only host file is not replaced", "READONLY", 5, "read-only",
       [](const Platform& platform, std::string& note) {
         const std::string host = at("READONLY", "HOST.TXT");
         const std::string work = at("READONLY", "FILE.TMP");
         writeFile(host, {"locked"});
         platform.setReadOnly(host);
         writeFile(work, {"result"});
         note = dostext::isReadOnly(host) ? "read-only" : "writable";
         dostext::replaceFile(work, host, "replacing");
       }},
      {"read-only file is not deleted", "RODELETE", 5, "",
       [](const Platform& platform, std::string&) {
         const std::string path = at("RODELETE", "KEPT.TXT");
         writeFile(path, {"kept"});
         platform.setReadOnly(path);
         dostext::deleteFile(path, "deleting");
       }},
      {"read-only file is not rewritten", "ROWRITE", 5, "",
       [](const Platform& platform, std::string&) {
         const std::string path = at("ROWRITE", "KEPT.TXT");
         writeFile(path, {"kept"});
         platform.setReadOnly(path);
         dostext::LineWriter out(path, "writing");
       }},
      // The work copy put in place by a rename is the read-only file, under its new name only.
      {"read-only work copy replaces a missing file", "RORENAME", 5,
       "read-only, work copy absent, new work copy made",
       [](const Platform& platform, std::string& note) {
         const std::string host = at("RORENAME", "HOST.TXT");
         const std::string work = at("RORENAME", "FILE.TMP");
         writeFile(work, {"result"});
         platform.setReadOnly(work);
         dostext::replaceFile(work, host, "replacing");
         note = std::string(dostext::isReadOnly(host) ? "read-only" : "writable") + ", work copy " +
                sizeOf(work);
         writeFile(work, {"next"});
         note += ", new work copy made";
         dostext::deleteFile(host, "deleting");
       }},
  };
}

// Runs the cases and gives one line for each: "name: number note".
inline std::vector<std::string> runCases(const Platform& platform) {
  std::vector<std::string> results;
  for (const Case& c : cases()) {
    std::string note;
    int number = 0;
    try {
      c.run(platform, note);
    } catch (const dostext::DosError& error) {
      number = error.number();
    }
    results.push_back(std::string(c.name) + ": " + std::to_string(number) + " " + note);
  }
  return results;
}

inline std::string expectedLine(const Case& c) {
  return std::string(c.name) + ": " + std::to_string(c.expected) + " " + c.note;
}

}  // namespace filecases
