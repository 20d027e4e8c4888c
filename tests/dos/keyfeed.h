// Drives DOS programs in DOSBox with KEYFEED.COM: a test writes a script of keys and clicks
// (Script), runs each program under it (Session) and gets back the text screens that the
// script's dump items wrote (Screen). All sessions of one runSessions call share one DOSBox
// start. The script's items, and when a key, a click or a dump happens, are described in
// keyfeed/script_format.h.
// A target that includes this gets KEYFEED_COM and DOSBOX_BINARY from keyfeed_harness().
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string_view>

#include "dosbox.h"
#include "keyfeed/script_format.h"

namespace dos::keyfeed {

// A key as INT 16h function 10h gives it: the BIOS scan code and the character code.
struct Key {
  std::uint8_t scan = 0, ascii = 0;
  bool operator==(const Key&) const = default;
};

namespace keys {
constexpr Key esc{0x01, 0x1B}, enter{0x1C, 0x0D}, tab{0x0F, 0x09}, shiftTab{0x0F, 0x00},
    backspace{0x0E, 0x08}, space{0x39, 0x20};
// The grey keys beside the typing keys; the keypad's give character 00 instead of E0.
constexpr Key home{0x47, 0xE0}, up{0x48, 0xE0}, pageUp{0x49, 0xE0}, left{0x4B, 0xE0},
    right{0x4D, 0xE0}, end{0x4F, 0xE0}, down{0x50, 0xE0}, pageDown{0x51, 0xE0}, insert{0x52, 0xE0},
    del{0x53, 0xE0};
constexpr Key altUp{0x98, 0x00}, altDown{0xA0, 0x00}, altLeft{0x9B, 0x00}, altRight{0x9D, 0x00};

enum class Shift { none, shift, ctrl, alt };

// F1 to F12, alone or with one of Shift, Ctrl and Alt.
constexpr Key f(int n, Shift with = Shift::none) {
  if (n < 1 || n > 12) throw std::invalid_argument("no such function key");
  constexpr std::uint8_t first[] = {0x3B, 0x54, 0x5E, 0x68};  // F1 of each, F1-F10 in a row
  constexpr std::uint8_t f11[] = {0x85, 0x87, 0x89, 0x8B};
  const int i = static_cast<int>(with);
  return {static_cast<std::uint8_t>(n <= 10 ? first[i] + n - 1 : f11[i] + n - 11), 0x00};
}

// The key that types `ch` on a US keyboard (printable ASCII, Tab); a cp437 letter such as
// à (85h) comes with scan code 00, as the keyboard drivers of other layouts may give it.
constexpr Key typed(std::uint8_t ch) { return {::keyfeed::usScanCode(ch), ch}; }

// Alt with a letter or a digit.
constexpr Key alt(char ch) {
  if (ch >= '1' && ch <= '9') return {static_cast<std::uint8_t>(0x78 + ch - '1'), 0x00};
  if (ch == '0') return {0x81, 0x00};
  if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
    throw std::invalid_argument("Alt goes with a letter or a digit");
  return {::keyfeed::usScanCode(static_cast<std::uint8_t>(ch)), 0x00};
}

// Ctrl with a letter: Ctrl+C is 2E 03.
constexpr Key ctrl(char letter) {
  if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
    throw std::invalid_argument("Ctrl goes with a letter");
  return {::keyfeed::usScanCode(static_cast<std::uint8_t>(letter)),
          static_cast<std::uint8_t>(letter & 0x1F)};
}
}  // namespace keys

// `name` in capitals, checked to be one DOS file name of at most 12 characters.
inline std::string dumpFileName(std::string name) {
  if (name.empty() || name.size() > 12 || name.find_first_of(" \t\\/:") != std::string::npos)
    throw std::invalid_argument("a dump file is one 8.3 name: " + name);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

// A script of keys and mouse items, written as KEYFEED reads it.
class Script {
 public:
  Script& key(Key k) {
    text_ += "key " + hex(k.scan) + " " + hex(k.ascii) + "\r\n";
    return *this;
  }
  Script& keys(std::initializer_list<Key> ks) {
    for (const Key k : ks) key(k);
    return *this;
  }
  // Types cp437 bytes, one key each (keys::typed); CR and LF are keys, not text.
  Script& type(std::string_view cp437) {
    if (cp437.find_first_of("\r\n") != std::string_view::npos)
      throw std::invalid_argument("CR and LF cannot be typed as text; give them as keys");
    text_ += "text ";
    text_ += cp437;
    text_ += "\r\n";
    return *this;
  }
  // The screen as it is when the program next asks for a key, to the file `name` (a DOS 8.3
  // name, in the session's directory; read back in capitals).
  Script& dump(const std::string& file) {
    const std::string name = dumpFileName(file);
    text_ += "dump " + name + "\r\n";
    dumps_.push_back(name);
    return *this;
  }
  // A left click, and a wheel notch, on the text cell col, row (from 0).
  Script& click(int col, int row) {
    text_ += "click " + cell(col, row) + "\r\n";
    return *this;
  }
  Script& wheel(int col, int row, bool up) {
    text_ += "wheel " + cell(col, row) + (up ? " up\r\n" : " down\r\n");
    return *this;
  }
  Script& ctrlBreak() {
    text_ += "break\r\n";
    return *this;
  }
  // The key given for every request once the script is used up.
  Script& finalKey(Key k) {
    text_ += "final " + hex(k.scan) + " " + hex(k.ascii) + "\r\n";
    return *this;
  }
  // Any line, as written: for the tests of the format itself.
  Script& raw(const std::string& line) {
    text_ += line + "\r\n";
    return *this;
  }

  const std::string& text() const { return text_; }
  const std::vector<std::string>& dumps() const { return dumps_; }

 private:
  static std::string cell(int col, int row) {
    if (col < 0 || col >= static_cast<int>(::keyfeed::kColumns) || row < 0 ||
        row >= static_cast<int>(::keyfeed::kRows))
      throw std::invalid_argument("no such text cell");
    return std::to_string(col) + " " + std::to_string(row);
  }
  static std::string hex(std::uint8_t value) {
    constexpr char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 15]};
  }

  std::string text_;
  std::vector<std::string> dumps_;
};

// One screen dump: the 80 x 25 characters and attributes, the cursor and the video mode.
struct Screen {
  static constexpr int kRows = 25, kColumns = 80;
  static constexpr std::size_t kFileSize = kRows * kColumns * 2 + 5;

  std::array<std::uint8_t, kRows * kColumns> chars{}, attributes{};
  std::uint8_t cursorRow = 0, cursorColumn = 0;
  std::uint8_t cursorStart = 0, cursorEnd = 0;  // scan lines, as INT 10h AH=01h set them
  std::uint8_t videoMode = 0;

  std::uint8_t charAt(int row, int column) const { return chars.at(row * kColumns + column); }
  std::uint8_t attributeAt(int row, int column) const {
    return attributes.at(row * kColumns + column);
  }
  // The 80 cp437 bytes of a row.
  std::string rowText(int row) const {
    return std::string(chars.begin() + row * kColumns, chars.begin() + (row + 1) * kColumns);
  }
  // Bit 5 of the start line hides the cursor on EGA and VGA.
  bool cursorHidden() const { return (cursorStart & 0x20) != 0; }
  bool operator==(const Screen&) const = default;

  // The dump file KEYFEED wrote; nullopt when there is none or it is not a whole dump.
  static std::optional<Screen> read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) return std::nullopt;
    if (bytes.size() != kFileSize) return std::nullopt;
    Screen screen;
    for (std::size_t i = 0; i < screen.chars.size(); ++i) {
      screen.chars[i] = static_cast<std::uint8_t>(bytes[2 * i]);
      screen.attributes[i] = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    }
    const auto* tail = reinterpret_cast<const std::uint8_t*>(bytes.data()) + kFileSize - 5;
    screen.cursorRow = tail[0];
    screen.cursorColumn = tail[1];
    screen.cursorStart = tail[2];
    screen.cursorEnd = tail[3];
    screen.videoMode = tail[4];
    return screen;
  }
};

// "" when the screens are equal; otherwise how many cells differ, the first few of them
// (row, column: character/attribute got, then expected, in hex) and the cursor if it differs.
inline std::string differenceOf(const Screen& got, const Screen& expected) {
  std::string report;
  int cells = 0;
  const auto hexPair = [](std::uint8_t ch, std::uint8_t attribute) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X/%02X", ch, attribute);
    return std::string(text);
  };
  for (int row = 0; row < Screen::kRows; ++row)
    for (int column = 0; column < Screen::kColumns; ++column) {
      const std::uint8_t c = got.charAt(row, column), a = got.attributeAt(row, column);
      const std::uint8_t ec = expected.charAt(row, column), ea = expected.attributeAt(row, column);
      if (c == ec && a == ea) continue;
      if (++cells <= 8)
        report += std::to_string(row) + "," + std::to_string(column) + ": " + hexPair(c, a) +
                  " not " + hexPair(ec, ea) + "\n";
    }
  if (cells > 0) report = std::to_string(cells) + " cells differ:\n" + report;
  if (got.cursorRow != expected.cursorRow || got.cursorColumn != expected.cursorColumn ||
      got.cursorStart != expected.cursorStart || got.cursorEnd != expected.cursorEnd)
    report += "cursor at " + std::to_string(got.cursorRow) + "," +
              std::to_string(got.cursorColumn) + " lines " +
              hexPair(got.cursorStart, got.cursorEnd) + ", not " +
              std::to_string(expected.cursorRow) + "," + std::to_string(expected.cursorColumn) +
              " lines " + hexPair(expected.cursorStart, expected.cursorEnd) + "\n";
  if (got.videoMode != expected.videoMode)
    report += "video mode " + std::to_string(got.videoMode) + ", not " +
              std::to_string(expected.videoMode) + "\n";
  return report;
}

// One program run under one script.
struct Session {
  std::string name{};  // 1 to 6 capitals or digits; the script is C:\NAME.KEY
  Script script{};
  std::string command{};    // the DOS command that runs the program; empty: none
  std::string directory{};  // the current directory of the run, below C:\ (made); empty: C:\ .
  std::string exitDump{};   // a dump of the screen the program left, after it (KEYFEED /D)
};

struct SessionResult {
  std::optional<int> installExit;  // KEYFEED script: 0 installed, 1 not (then no program run)
  std::optional<int> programExit;
  std::optional<int> removeExit;  // KEYFEED /U: 0 used up, 2 a dump failed, 3 keys left...
  std::string installOutput, removeOutput;
  std::map<std::string, Screen> screens;  // the script's dumps that were written, by name
};

namespace detail {

inline std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void checkName(const std::string& name) {
  bool ok = !name.empty() && name.size() <= 6;
  for (const char ch : name) ok = ok && ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'));
  if (!ok) throw std::invalid_argument("a session name is 1 to 6 capitals or digits: " + name);
}

inline std::vector<std::string> dumpsOf(const Session& s) {
  std::vector<std::string> names = s.script.dumps();
  if (!s.exitDump.empty()) names.push_back(dumpFileName(s.exitDump));
  return names;
}

// The batch lines of one session: install, run, remove; each exit code to C:\OUT\NAME?.EL.
inline std::vector<std::string> sessionLines(const Session& s) {
  const std::string out = "C:\\OUT\\" + s.name;
  std::vector<std::string> lines = {
      "@ECHO OFF",  // the screen holds what the programs write, no echoed commands
      "CD \\" + s.directory, "C:\\KEYFEED.COM C:\\" + s.name + ".KEY >" + out + "K.TXT",
      "IF ERRORLEVEL 1 GOTO F" + s.name, "ECHO 0 >" + out + "K.EL"};
  if (!s.command.empty()) {
    lines.push_back(s.command);
    lines.push_back("CALL C:\\EL.BAT " + s.name + "P");
  }
  if (!s.exitDump.empty()) lines.push_back("C:\\KEYFEED.COM /D " + dumpFileName(s.exitDump));
  for (const std::string& line : {"GOTO X" + s.name, ":F" + s.name, "ECHO 1 >" + out + "K.EL",
                                  ":X" + s.name, "C:\\KEYFEED.COM /U >" + out + "U.TXT",
                                  "CALL C:\\EL.BAT " + s.name + "U", std::string("CD \\")})
    lines.push_back(line);
  return lines;
}

// The file `name` in `dir`, whatever the case DOSBox gave it.
inline std::optional<fs::path> findBlind(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string found = entry.path().filename().string();
    for (char& ch : found) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (found == name) return entry.path();
  }
  return std::nullopt;
}

}  // namespace detail

// Runs the sessions in order in one DOSBox start with `drive` as C: (KEYFEED.COM is copied
// there; the programs must be there already). nullopt when DOSBox failed or went over
// options.timeLimit: a program that still waits for keys when the script is used up keeps
// DOSBox running, so give a final key that ends it, or a short time limit.
inline std::optional<std::vector<SessionResult>> runSessions(const fs::path& drive,
                                                             const std::vector<Session>& sessions,
                                                             const Options& options = {}) {
  fs::create_directories(drive);
  fs::copy_file(KEYFEED_COM, drive / "KEYFEED.COM", fs::copy_options::overwrite_existing);
  std::vector<std::string> batch;
  for (const Session& s : sessions) {
    detail::checkName(s.name);
    writeText(drive / (s.name + ".KEY"), s.script.text());
    fs::create_directories(drive / s.directory);
    for (const std::string& name : detail::dumpsOf(s))  // left by an earlier run
      if (const auto old = detail::findBlind(drive / s.directory, name)) fs::remove(*old);
    for (const std::string& line : detail::sessionLines(s)) batch.push_back(line);
  }
  if (!runBatch(drive, batch, options)) return std::nullopt;

  std::vector<SessionResult> results;
  for (const Session& s : sessions) {
    SessionResult r;
    r.installExit = exitCodeOf(drive, s.name + "K");
    r.programExit = exitCodeOf(drive, s.name + "P");
    r.removeExit = exitCodeOf(drive, s.name + "U");
    r.installOutput = detail::readText(drive / "OUT" / (s.name + "K.TXT"));
    r.removeOutput = detail::readText(drive / "OUT" / (s.name + "U.TXT"));
    for (const std::string& name : detail::dumpsOf(s))
      if (const auto file = detail::findBlind(drive / s.directory, name))
        if (auto screen = Screen::read(*file)) r.screens.emplace(name, *screen);
    results.push_back(std::move(r));
  }
  return results;
}

}  // namespace dos::keyfeed
