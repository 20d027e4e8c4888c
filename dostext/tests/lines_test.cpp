#include "dostext/lines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "dostext/error.h"
#include "hostfiles/host_file_rules.h"
#include "temp_dir.h"

using dostext::DosCode;
using dostext::DosError;
using dostext::LineReader;
using dostext::LineWriter;
using dostext_test::readBytes;
using dostext_test::TempDir;
using dostext_test::writeBytes;

namespace {

std::vector<std::string> readAll(const std::string& bytes) {
  writeBytes("in.txt", bytes);
  LineReader reader("in.txt", "test");
  std::vector<std::string> lines;
  while (!reader.atEnd()) lines.push_back(reader.readLine());
  return lines;
}

std::vector<std::string> readAllViews(const std::string& bytes) {
  writeBytes("in.txt", bytes);
  LineReader reader("in.txt", "test");
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.nextView(line)) lines.emplace_back(line);
  return lines;
}

// What a reader hands out when stretches of plain lines are taken wherever they can be: "P:"
// and a stretch's bytes, or "L:" and a line.
std::vector<std::string> readPieces(const std::string& bytes, std::string_view passing) {
  writeBytes("in.txt", bytes);
  LineReader reader("in.txt", "test");
  std::vector<std::string> pieces;
  std::string_view line;
  for (;;) {
    const std::string_view plain = reader.takePlainLines(passing);
    if (!plain.empty()) {
      pieces.push_back("P:" + std::string(plain));
      continue;
    }
    if (!reader.nextView(line)) return pieces;
    pieces.push_back("L:" + std::string(line));
  }
}

// The lines of those pieces: a stretch holds whole CR LF lines, and no header but a passing one.
std::vector<std::string> linesOfPieces(const std::vector<std::string>& pieces,
                                       std::string_view passing) {
  std::vector<std::string> lines;
  for (const std::string& piece : pieces) {
    if (piece.rfind("L:", 0) == 0) {
      lines.push_back(piece.substr(2));
      continue;
    }
    EXPECT_TRUE(piece.size() > 4 && piece.compare(piece.size() - 2, 2, "\r\n") == 0) << piece;
    for (std::size_t at = 2; at < piece.size();) {
      const std::size_t end = piece.find("\r\n", at);
      const std::string plain = piece.substr(at, end - at);
      EXPECT_EQ(plain.find('\r'), std::string::npos) << piece;
      if (hostfiles::isBlockHeader(plain)) {
        EXPECT_TRUE(!passing.empty() && !hostfiles::isHeaderOf(plain, passing)) << piece;
      }
      lines.push_back(plain);
      at = end + 2;
    }
  }
  return lines;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

}  // namespace

TEST(LineReader, SplitsDosAndUnixLines) {
  const std::string big(300000, 'x');
  const std::string atChunkEnd(128 * 1024 - 1, 'y');  // CR last in one read, LF first in the next
  const std::string manyShort = [] {
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\r");
    return text;
  }();
  std::vector<std::string> manyShortLines;
  for (int i = 0; i < 40000; ++i) manyShortLines.push_back("line " + std::to_string(i));
  const std::vector<ReadCase> cases = {
      {"crlf", "A\r\nB\r\n", {"A", "B"}},
      {"no end on last line", "A\r\nB", {"A", "B"}},
      {"empty file", "", {}},
      {"one empty line", "\r\n", {""}},
      {"ctrl-z ends the text", "A\x1Arest\r\nmore\r\n", {"A"}},
      {"ctrl-z after a line end", "A\r\n\x1A" "B\r\n", {"A"}},
      {"ctrl-z first", "\x1A" "A\r\n", {}},
      {"lone lf after a first cr is a character", "A\r\nB\nC\r\nD", {"A", "B\nC", "D"}},
      {"lone lf is a character", "A\rB\nC", {"A", "B\nC"}},
      {"lone cr ends a line", "A\rB\rC", {"A", "B", "C"}},
      {"cr cr", "A\r\r", {"A", ""}},
      {"cr lf lf", "A\r\n\nB", {"A", "\nB"}},
      // A lone LF as the first line end: a Unix text, where LF, CR LF and a lone CR end lines.
      {"unix text", ":AYAPP 1\n1 UL D\n:OTHER 2\n1 X\n", {":AYAPP 1", "1 UL D", ":OTHER 2", "1 X"}},
      {"unix text, every line end", "A\nB\r\nC\rD\n\rE", {"A", "B", "C", "D", "", "E"}},
      {"unix text, lf first", "\nA\rB", {"", "A", "B"}},
      {"unix text, lf cr lf", "A\n\r\nB", {"A", "", "B"}},
      {"unix text keeps other bytes", std::string("\x85\0\nB", 4), {std::string("\x85\0", 2), "B"}},
      {"unix text, lf at the end of a read", atChunkEnd + "\nnext\rlast", {atChunkEnd, "next", "last"}},
      {"unix text, cr lf split across reads", "A\n" + atChunkEnd.substr(2) + "\r\nnext",
       {"A", atChunkEnd.substr(2), "next"}},
      {"unix text decided after a long first line", big + "\nB\rC", {big, "B", "C"}},
      {"bytes kept", std::string("\x85\x82\x00\xff\r\n", 6), {std::string("\x85\x82\x00\xff", 4)}},
      {"long line", big + "\r\nend\r\n", {big, "end"}},
      {"cr lf split across reads", atChunkEnd + "\r\nnext", {atChunkEnd, "next"}},
      {"lone cr at the end of a read", atChunkEnd + "\rnext", {atChunkEnd, "next"}},
      {"many lines over several reads", manyShort, manyShortLines},
  };
  TempDir dir;
  for (const auto& c : cases) {
    EXPECT_EQ(readAll(c.bytes), c.lines) << c.name;
    EXPECT_EQ(readAllViews(c.bytes), c.lines) << c.name << " (views)";
    for (const std::string_view passing : {"", "AYAPP"})
      EXPECT_EQ(linesOfPieces(readPieces(c.bytes, passing), passing), c.lines)
          << c.name << " (stretches passing \"" << passing << "\")";
  }
}

// The last line of what is read is left to nextView: what follows its line end is not known.
// Stretches of plain lines stop at headers that matter.
TEST(LineReader, StretchesPlainLinesStop) {
  TempDir dir;
  const std::string text = ":A 1\r\nx\r\n:ayapp 1\r\ny\r\n:B\r\nz\r\nlone\rw\r\n";
  EXPECT_EQ(readPieces(text, ""),
            (std::vector<std::string>{"L::A 1", "P:x\r\n", "L::ayapp 1", "P:y\r\n", "L::B",
                                      "P:z\r\n", "L:lone", "L:w"}));
  EXPECT_EQ(readPieces(text, "AYAPP"),
            (std::vector<std::string>{"L::A 1", "P:x\r\n", "L::ayapp 1",
                                      "P:y\r\n:B\r\nz\r\n", "L:lone", "L:w"}));
  EXPECT_EQ(readPieces(":A\nx\n", "AYAPP"), (std::vector<std::string>{"L::A", "L:x"}));
}

TEST(LineReader, NextAndReadLineAtTheEnd) {
  TempDir dir;
  writeBytes("in.txt", "only");
  LineReader reader("in.txt", "TSTHOST.MAC: read");
  std::string line = "stale";
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "only");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_FALSE(reader.next(line));
  EXPECT_EQ(line, "");
  try {
    reader.readLine();
    FAIL() << "readLine past the end did not throw";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), DosCode::InputPastEnd);
    EXPECT_STREQ(e.what(), "Input past end of file (TSTHOST.MAC: read)");
  }
}

TEST(LineReader, BytesForItemParsers) {
  TempDir dir;
  writeBytes("in.txt", " 1 \r\n\xfe\x1Azz");
  LineReader reader("in.txt", "cfg");
  EXPECT_EQ(reader.peekByte(), ' ');
  EXPECT_EQ(reader.getByte(), ' ');
  EXPECT_EQ(reader.getByte(), '1');
  EXPECT_EQ(reader.readLine(), " ");
  EXPECT_EQ(reader.peekByte(), 0xFE);
  EXPECT_EQ(reader.getByte(), 0xFE);
  EXPECT_EQ(reader.peekByte(), -1);
  EXPECT_EQ(reader.getByte(), -1);
  EXPECT_TRUE(reader.atEnd());
}

TEST(LineReader, LineEndsForItemParsers) {
  TempDir dir;
  writeBytes("in.txt", "1\n2\r\n3");
  LineReader unixText("in.txt", "cfg");
  EXPECT_FALSE(unixText.atLineEnd());
  EXPECT_FALSE(unixText.takeLineEnd());
  EXPECT_EQ(unixText.getByte(), '1');
  EXPECT_TRUE(unixText.takeLineEnd());  // the first line end, an LF: a Unix text
  EXPECT_EQ(unixText.getByte(), '2');
  EXPECT_TRUE(unixText.takeLineEnd());  // CR LF as one
  EXPECT_EQ(unixText.readLine(), "3");
  EXPECT_FALSE(unixText.atLineEnd());

  writeBytes("in.txt", "1\r\n\n2\r");
  LineReader dosText("in.txt", "cfg");
  EXPECT_EQ(dosText.getByte(), '1');
  EXPECT_TRUE(dosText.takeLineEnd());
  EXPECT_FALSE(dosText.atLineEnd());  // after a first CR, an LF is an ordinary byte
  EXPECT_EQ(dosText.getByte(), '\n');
  EXPECT_EQ(dosText.getByte(), '2');
  EXPECT_TRUE(dosText.atLineEnd());

  writeBytes("in.txt", "\nA\nB\r\n");  // bytes taken one by one still decide the rule
  LineReader taken("in.txt", "cfg");
  EXPECT_EQ(taken.getByte(), '\n');
  EXPECT_EQ(taken.readLine(), "A");
  EXPECT_EQ(taken.readLine(), "B");
  EXPECT_TRUE(taken.atEnd());
}

// A length limit refuses a longer line without holding it.
TEST(LineReader, LengthLimitRefusesLonger) {
  TempDir dir;
  const std::string huge(1'000'000, 'x');
  writeBytes("in.txt", "AB\r\nCDE\nFG\r\n" + huge);
  LineReader reader("in.txt", "list");
  std::string line;
  ASSERT_TRUE(reader.next(line, 6));
  EXPECT_EQ(line, "AB");
  ASSERT_TRUE(reader.next(line, 6));  // exactly the limit
  EXPECT_EQ(line, "CDE\nFG");
  EXPECT_THROW(reader.next(line, 6), dostext::LineTooLong);
  EXPECT_LE(line.size(), 6u);

  writeBytes("in.txt", "AB\nCDE\nFG\n" + huge);
  LineReader unixText("in.txt", "list");
  ASSERT_TRUE(unixText.next(line, 3));
  ASSERT_TRUE(unixText.next(line, 3));
  EXPECT_EQ(line, "CDE");
  ASSERT_TRUE(unixText.next(line, 3));
  EXPECT_EQ(line, "FG");
  EXPECT_THROW(unixText.next(line, huge.size() - 1), dostext::LineTooLong);
  EXPECT_LE(line.size(), huge.size() - 1);

  writeBytes("in.txt", huge);
  LineReader exact("in.txt", "list");
  ASSERT_TRUE(exact.next(line, huge.size()));
  EXPECT_EQ(line.size(), huge.size());
  EXPECT_FALSE(exact.next(line, huge.size()));
}

// Open failures carry dos numbers.
TEST(LineReader, OpenFailuresCarryDos) {
  TempDir dir;
  std::filesystem::create_directory("sub");
  const struct {
    const char* path;
    DosCode code;
  } cases[] = {
      {"missing.txt", DosCode::FileNotFound},
      {"nodir/missing.txt", DosCode::PathNotFound},
      {"sub", DosCode::AccessDenied},
  };
  for (const auto& c : cases) {
    try {
      LineReader reader(c.path, "open");
      ADD_FAILURE() << c.path << " opened";
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), c.code) << c.path;
      EXPECT_EQ(e.place(), "open");
    }
  }
}

// Writes cr lf and empties an old file.
TEST(LineWriter, WritesCrLfAndEmptiesOld) {
  TempDir dir;
  writeBytes("out.txt", "old contents that are longer");
  LineWriter writer("out.txt", "write");
  writer.writeLine("A");
  writer.writeLine("");
  writer.writeLine(std::string_view{});  // a view with no data pointer: no copy from null
  writer.write(std::string_view{});
  writer.write("raw");
  const std::string half(64 * 1024, 'h');  // straight to the file, after what waits
  writer.write(half);
  writer.write("after");
  writer.writeLine(std::string(200000, 'z'));
  writer.close(true);
  EXPECT_EQ(readBytes("out.txt"),
            "A\r\n\r\n\r\nraw" + half + "after" + std::string(200000, 'z') + "\r\n");
}

// Refuses read only files and directories.
TEST(LineWriter, RefusesReadOnlyFiles) {
  TempDir dir;
  writeBytes("ro.txt", "keep");
  ::chmod("ro.txt", 0444);
  std::filesystem::create_directory("sub");
  for (const char* path : {"ro.txt", "sub"}) {
    try {
      LineWriter writer(path, "create");
      ADD_FAILURE() << path << " opened for writing";
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), DosCode::AccessDenied) << path;
    }
  }
  EXPECT_EQ(readBytes("ro.txt"), "keep");
  try {
    LineWriter writer("nodir/out.txt", "create");
    ADD_FAILURE() << "created in a missing directory";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), DosCode::PathNotFound);
  }
}

// Reports disk full at flush and close.
TEST(LineWriter, ReportsDiskFullFlush) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    LineWriter writer("/dev/full", "flush");
    writer.writeLine("x");
    try {
      writer.flush();
      ADD_FAILURE() << "flush to a full disk succeeded";
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), DosCode::DiskFull);
      EXPECT_EQ(e.place(), "flush");
    }
  }
  LineWriter writer("/dev/full", "close");
  writer.writeLine("x");
  try {
    writer.close();
    ADD_FAILURE() << "close on a full disk succeeded";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), DosCode::DiskFull);
  }
}

// Reports disk full on a large write.
TEST(LineWriter, ReportsDiskFullOnLarge) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LineWriter writer("/dev/full", "write");
  EXPECT_THROW(writer.writeLine(std::string(1 << 20, 'a')), DosError);
  LineWriter behind("/dev/full", "write behind");
  behind.writeLine("waiting");  // goes out together with the large bytes
  try {
    behind.write(std::string(1 << 20, 'b'));
    ADD_FAILURE() << "a large write to a full disk succeeded";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), DosCode::DiskFull);
    EXPECT_EQ(e.place(), "write behind");
  }
}

// Destructor flushes without throwing.
TEST(LineWriter, DestructorFlushes) {
  TempDir dir;
  {
    LineWriter writer("out.txt", "w");
    writer.writeLine("kept");
  }
  EXPECT_EQ(readBytes("out.txt"), "kept\r\n");
  {
    LineWriter full("/dev/full", "w");
    full.writeLine("lost");
  }  // a throwing destructor would end the test program here
  EXPECT_EQ(readBytes("out.txt"), "kept\r\n");
}
