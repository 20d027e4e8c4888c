#include "dostext/lines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "dostext/error.h"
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

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

}  // namespace

TEST(LineReader, SplitsLinesTheDosWay) {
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
      {"lone lf is a character", "A\nB\r\nC", {"A\nB", "C"}},
      {"lone cr ends a line", "A\rB\rC", {"A", "B", "C"}},
      {"cr cr", "A\r\r", {"A", ""}},
      {"lf cr", "A\n\r\nB", {"A\n", "B"}},
      {"cr lf lf", "A\r\n\nB", {"A", "\nB"}},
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
  }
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

TEST(LineReader, OpenFailuresCarryDosNumbers) {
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

TEST(LineWriter, WritesCrLfAndEmptiesAnOldFile) {
  TempDir dir;
  writeBytes("out.txt", "old contents that are longer");
  LineWriter writer("out.txt", "write");
  writer.writeLine("A");
  writer.writeLine("");
  writer.writeLine(std::string_view{});  // a view with no data pointer: no copy from null
  writer.write(std::string_view{});
  writer.write("raw");
  writer.writeLine(std::string(200000, 'z'));
  writer.close(true);
  EXPECT_EQ(readBytes("out.txt"), "A\r\n\r\n\r\nraw" + std::string(200000, 'z') + "\r\n");
}

TEST(LineWriter, RefusesReadOnlyFilesAndDirectories) {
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

TEST(LineWriter, ReportsDiskFullAtFlushAndClose) {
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

TEST(LineWriter, ReportsDiskFullOnALargeWrite) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LineWriter writer("/dev/full", "write");
  EXPECT_THROW(writer.writeLine(std::string(1 << 20, 'a')), DosError);
}

TEST(LineWriter, DestructorFlushesWithoutThrowing) {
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
