// The key decoder as a pure function of the bytes received and when they came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_decoder.h"

namespace forms::term {
namespace {

// Plays byte strings to a KeyDecoder at chosen times and compares the events that come out. Time
// is a plain number given to feed() and expire(), so no test sleeps or needs a terminal. Both
// expected and decoded events go through describe(), which turns them into short texts that gtest
// can compare and print. The table test sends each case through run() with a decoder of its own;
// the later tests call the decoder directly where the exact millisecond, an eight-bit character
// table or the end of input matters.
std::string describe(const Decoded& d) {
  if (d.refused) return "refused";
  const Event& e = d.event;
  switch (e.type) {
    case EventType::Resize:
      return "resize";
    case EventType::Mouse: {
      // The last arm takes whatever is neither a press nor a wheel-up, so another mouse action
      // would also read "wheel-down" here.
      const char* what = e.mouse == MouseAction::Press     ? "click"
                         : e.mouse == MouseAction::WheelUp ? "wheel-up"
                                                           : "wheel-down";
      return std::string(what) + " " + std::to_string(e.col) + "," + std::to_string(e.row);
    }
    case EventType::Char:
      // The character is shown as its code page number: 'a' gives "char 97" and an accented letter
      // sent with Alt gives "alt+char 133".
      return std::string(e.altHeld ? "alt+" : "") + "char " + std::to_string(e.ch);
    case EventType::Key:
      break;
  }
  return "key " + std::to_string(keyCode(e.code)) + " shift " + std::to_string(e.shift);
}

std::string describe(const Event& e) { return describe(Decoded{e, false}); }

// One chunk stands for one read() of the terminal. Its time is absolute, not a gap since the chunk
// before, so chunks must be listed in time order.
struct Chunk {
  std::string bytes;
  long long atMs;
};

// The last two members have defaults, so a row names them only when it differs: a trailing false
// leaves UTF-8, and a row that sets the delay must give utf8 too.
struct Case {
  const char* name;
  std::vector<Chunk> chunks;
  std::vector<std::string> expected;
  bool utf8 = true;
  long long delayMs = KeyDecoder::kEscapeDelayMs;
};

// Feeds the chunks at their times, then lets the escape delay pass once more.
std::vector<std::string> run(const Case& c) {
  // The highBytes table is left as constructed, so a case with utf8 false has no eight-bit
  // characters to fall back on, as in the C locale.
  InputCharset charset;
  charset.utf8 = c.utf8;
  KeyDecoder decoder(charset, c.delayMs);
  std::vector<std::string> seen;
  long long last = 0;
  for (const Chunk& chunk : c.chunks) {
    // feed() also settles what has become overdue before it takes new bytes. With the delay at 50,
    // Esc at 0 and "x" at 30 give Alt+x, but "x" at 60 gives Escape and then a plain x.
    for (const Decoded& d : decoder.feed(chunk.bytes, chunk.atMs)) seen.push_back(describe(d));
    last = chunk.atMs;
  }
  // The delay counts as passed when it is exactly reached, so a lone Esc that came at 0 is settled
  // by expire(50). Measuring from the last chunk leaves time enough for anything still pending.
  for (const Decoded& d : decoder.expire(last + c.delayMs)) seen.push_back(describe(d));
  // An ASSERT cannot be used here, because it returns without a value and this function returns a
  // vector.
  EXPECT_FALSE(decoder.deadline().has_value()) << c.name << ": bytes left pending";
  return seen;
}

// These three helpers build expected events through the same describe(), so a change to the text
// format cannot break the table by itself.
std::string key(Key code, int shift = ShiftNone) { return describe(Event::key(code, shift)); }
std::string typed(std::uint8_t ch) { return describe(Event::character(ch)); }
std::string alt(char letter) { return describe(Event::alt(letter)); }

TEST(TerminalKeyDecoder, DecodesTheTable) {
  // In these sequences the modifier is one more than a sum of Shift 1, Alt 2 and Ctrl 4: 5 is Ctrl
  // and 8 is all three. SGR mouse positions count from 1, so 80;25 becomes 79,24. X10 reports add
  // 32 to each value: in "a#$" the 'a' is 97 - 32 = 65, wheel down, and '#' and '$' are 3 and 4,
  // so cell 2,3. Literals such as "\x1b" "c" are split because a hex escape would swallow the
  // following hex digit.
  const std::vector<Case> cases = {
      {"letters, either case", {{"aZ", 0}}, {typed('a'), typed('Z')}},
      {"digit and punctuation", {{"7,", 0}}, {typed('7'), typed(',')}},
      {"control keys",
       {{"\r\t\x7f\x08", 0}},
       {key(Key::Return), key(Key::Tab), key(Key::Back), key(Key::Back)}},
      {"ctrl+letter", {{"\x01\x1a", 0}}, {key(Key::A, ShiftCtrl), key(Key::Z, ShiftCtrl)}},
      {"lone Esc after the delay", {{"\x1b", 0}}, {key(Key::Escape)}},
      {"Esc then a letter within the delay is Alt", {{"\x1b", 0}, {"x", 30}}, {alt('x')}},
      {"Esc then a letter after the delay is two keys",
       {{"\x1b", 0}, {"x", 60}},
       {key(Key::Escape), typed('x')}},
      {"Alt+letter in one read",
       {{"\x1b"
         "c",
         0}},
       {alt('c')}},
      {"Alt+Shift+letter",
       {{"\x1b"
         "C",
         0}},
       {alt('C')}},
      {"Alt+digit",
       {{"\x1b"
         "5",
         0}},
       {alt('5')}},
      {"Alt+sign stays a sign, never a named key",
       {{"\x1b(\x1b.\x1b[40;3u\x1b,\x1b\x1b[1;3B", 0}},
       {alt('('), alt('.'), alt('('), alt(','), key(Key::Down, ShiftAlt)}},
      {"two Escs", {{"\x1b\x1b", 0}}, {key(Key::Escape), key(Key::Escape)}},
      {"Ctrl+F2 xterm letter form", {{"\x1b[1;5Q", 0}}, {key(Key::F2, ShiftCtrl)}},
      {"Ctrl+F2 tilde form", {{"\x1b[12;5~", 0}}, {key(Key::F2, ShiftCtrl)}},
      {"F2 SS3", {{"\x1bOQ", 0}}, {key(Key::F2)}},
      {"Ctrl+F2 SS3 with modifier", {{"\x1bO5Q", 0}}, {key(Key::F2, ShiftCtrl)}},
      {"F2 Linux console", {{"\x1b[[B", 0}}, {key(Key::F2)}},
      {"F5 F12 Shift+F12",
       {{"\x1b[15~\x1b[24~\x1b[24;2~", 0}},
       {key(Key::F5), key(Key::F12), key(Key::F12, ShiftShift)}},
      {"Ctrl+Alt+Shift+F1", {{"\x1b[1;8P", 0}}, {key(Key::F1, ShiftShift | ShiftCtrl | ShiftAlt)}},
      {"rxvt Ctrl+F1", {{"\x1b[11^", 0}}, {key(Key::F1, ShiftCtrl)}},
      {"Shift+Tab", {{"\x1b[Z", 0}}, {key(Key::Tab, ShiftShift)}},
      {"arrows normal and application",
       {{"\x1b[A\x1bOB\x1b[C\x1bOD", 0}},
       {key(Key::Up), key(Key::Down), key(Key::Right), key(Key::Left)}},
      {"Alt+Down xterm", {{"\x1b[1;3B", 0}}, {key(Key::Down, ShiftAlt)}},
      {"Alt+Down old form", {{"\x1b\x1b[B", 0}}, {key(Key::Down, ShiftAlt)}},
      {"Shift+Right Ctrl+Left",
       {{"\x1b[1;2C\x1b[1;5D", 0}},
       {key(Key::Right, ShiftShift), key(Key::Left, ShiftCtrl)}},
      {"rxvt Shift+Up Ctrl+Up",
       {{"\x1b[a\x1bOa", 0}},
       {key(Key::Up, ShiftShift), key(Key::Up, ShiftCtrl)}},
      {"editing keys",
       {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", 0}},
       {key(Key::Insert), key(Key::Delete), key(Key::PageUp), key(Key::PageDown)}},
      {"Home End in all forms",
       {{"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~", 0}},
       {key(Key::Home), key(Key::End), key(Key::Home), key(Key::End), key(Key::Home), key(Key::End),
        key(Key::Home), key(Key::End)}},
      {"Ctrl+Delete", {{"\x1b[3;5~", 0}}, {key(Key::Delete, ShiftCtrl)}},
      {"sequence split across reads", {{"\x1b[1;", 0}, {"5Q", 20}}, {key(Key::F2, ShiftCtrl)}},
      {"keys mixed in one read",
       {{"ab\x1b[Ac", 0}},
       {typed('a'), typed('b'), key(Key::Up), typed('c')}},
      {"unfinished sequence is dropped", {{"\x1b[1;5", 0}, {"a", 80}}, {typed('a')}},
      {"begun ESC O is dropped after the delay", {{"\x1bO", 0}}, {}},
      {"begun ESC [ is dropped, the late byte is its own key",
       {{"\x1b[", 0}, {"A", 60}},
       {typed('A')}},
      {"ESC and [A split within the delay", {{"\x1b", 0}, {"[A", 40}}, {key(Key::Up)}},
      {"ESC and [A split past the delay: a lone Esc",
       {{"\x1b", 0}, {"[A", 60}},
       {key(Key::Escape), typed('['), typed('A')}},
      {"ESC and [A split within a longer ESCDELAY",
       {{"\x1b", 0}, {"[A", 150}},
       {key(Key::Up)},
       true,
       200},
      {"UTF-8 to code page 437",
       {{"\xc3\xa0\xe2\x88\x9a\xe2\x94\x80\xc3\x89", 0}},
       {typed(0x85), typed(0xFB), typed(0xC4), typed(0x90)}},
      {"UTF-8 split across reads", {{"\xc3", 0}, {"\xa1", 5}}, {typed(0xA0)}},
      {"UTF-8 lead byte alone after the delay is dropped, not Alt+C", {{"\xc3", 0}}, {}},
      {"its late continuation byte is refused", {{"\xc3", 0}, {"\xa0", 60}}, {"refused"}},
      {"Esc before an unfinished UTF-8 character", {{"\x1b\xc3", 0}}, {}},
      {"Alt+accented letter", {{"\x1b\xc3\xa0", 0}}, {describe(Event::character(0x85, true))}},
      {"character the code page lacks",
       {{"\xe2\x82\xac"
         "a",
         0}},
       {"refused", typed('a')}},
      {"graphic forms of control bytes are refused", {{"\xe2\x86\x90", 0}}, {"refused"}},
      {"stray continuation byte", {{"\x80", 0}}, {"refused"}},
      {"a high byte is never Alt (no meta form)", {{"\xe1x", 0}}, {"refused", typed('x')}},
      {"0xC3 in the C locale is dropped, not Alt+C", {{"\xc3", 0}}, {}, false},
      {"UTF-8 in the C locale", {{"\xc3\xa0", 0}}, {typed(0x85)}, false},
      {"C locale: bytes that are no UTF-8 are refused",
       {{"\xa8\x9b\xff", 0}},
       {"refused", "refused", "refused"},
       false},
      {"CSI u Alt+a and modifyOtherKeys Ctrl+Tab",
       {{"\x1b[97;3u\x1b[27;5;9~", 0}},
       {alt('a'), key(Key::Tab, ShiftCtrl)}},
      {"SGR mouse click", {{"\x1b[<0;5;3M", 0}}, {"click 4,2"}},
      {"SGR release, motion, right button ignored",
       {{"\x1b[<0;5;3m\x1b[<32;6;3M\x1b[<2;5;3M", 0}},
       {}},
      {"SGR click with Ctrl held", {{"\x1b[<16;80;25M", 0}}, {"click 79,24"}},
      {"SGR wheel", {{"\x1b[<64;10;12M\x1b[<65;1;1M", 0}}, {"wheel-up 9,11", "wheel-down 0,0"}},
      {"X10 mouse click and wheel", {{"\x1b[M !!\x1b[Ma#$", 0}}, {"click 0,0", "wheel-down 2,3"}},
      {"focus reports ignored", {{"\x1b[I\x1b[O", 0}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.name;
}

// Eight bit locale characters.
TEST(TerminalKeyDecoder, EightBitLocale) {
  InputCharset latin1;
  latin1.utf8 = false;
  // Latin-1 bytes equal their Unicode numbers, so the table maps each byte to itself. Entries for
  // 0x80 to 0x9F stay unset, which is why 0x83 is refused below.
  for (int byte = 0xA0; byte < 0x100; ++byte) latin1.highBytes[byte - 0x80] = byte;
  KeyDecoder decoder(latin1);
  std::vector<std::string> seen;
  // è and ü of Latin-1, a sign code page 437 lacks, a byte with no character, "é" in UTF-8,
  // and à (a UTF-8 lead byte) last: its own character once the delay has passed
  for (const auto& d : decoder.feed("\xe8\xfc\xa4\x83\xc3\xa9\xe0", 0)) seen.push_back(describe(d));
  for (const auto& d : decoder.expire(KeyDecoder::kEscapeDelayMs)) seen.push_back(describe(d));
  // Bytes C3 and A9 each have a Latin-1 character in the table, yet they give one é (0x82): a
  // complete UTF-8 sequence wins over the locale's own characters.
  EXPECT_EQ(seen, (std::vector<std::string>{typed(0x8A), typed(0x81), "refused", "refused",
                                            typed(0x82), typed(0x85)}));
}

// Esc delay from the environment setting.
TEST(TerminalKeyDecoder, EscDelayFromEnv) {
  // The whole setting must be a number that is not negative, otherwise the usual 50 applies:
  // "25ms" is not read as 25. Zero is kept, and large values stop at 10000, even one too long for
  // a long long.
  const struct {
    const char* setting;
    long long ms;
  } cases[] = {{nullptr, 50}, {"", 50},   {"200", 200},     {"0", 0},
               {"25ms", 50},  {"-5", 50}, {"99999", 10000}, {"99999999999999999999", 10000}};
  for (const auto& c : cases)
    EXPECT_EQ(escapeDelayFrom(c.setting), c.ms) << (c.setting ? c.setting : "unset");
}

// Lone escape waits exactly the delay.
TEST(TerminalKeyDecoder, LoneEscapeWaits) {
  KeyDecoder decoder(true);
  EXPECT_TRUE(decoder.feed("\x1b", 1000).empty());
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_EQ(*decoder.deadline(), 1000 + KeyDecoder::kEscapeDelayMs);
  // One millisecond before the deadline of 1050 nothing may come out; the next call, at the
  // deadline itself, must give the key.
  EXPECT_TRUE(decoder.expire(1049).empty());
  const auto settled = decoder.expire(1050);
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(describe(settled[0]), key(Key::Escape));
  EXPECT_FALSE(decoder.deadline().has_value());
}

// Late byte settles the pending esc first.
TEST(TerminalKeyDecoder, LateByteSettles) {
  KeyDecoder decoder(true);
  decoder.feed("\x1b", 0);
  std::vector<std::string> seen;
  // The old Esc has to be settled before the new bytes are joined to it. Otherwise the decoder
  // would see ESC ESC [ A, the old form of Alt with an arrow, and report one Alt+Up instead of two
  // keys.
  for (const auto& d : decoder.feed("\x1b[A", 51)) seen.push_back(describe(d));
  EXPECT_EQ(seen, (std::vector<std::string>{key(Key::Escape), key(Key::Up)}));
}

// Flush settles everything at end of input.
TEST(TerminalKeyDecoder, FlushSettles) {
  KeyDecoder decoder(true);
  // Only the q comes out at once; the Esc is held, since a following byte could still make it Alt
  // or a sequence.
  EXPECT_TRUE(decoder.feed("q\x1b", 0).size() == 1);
  // flush() takes no time because no further byte can come. The backend calls it when read()
  // reports the end, so an Esc typed last is still delivered.
  const auto rest = decoder.flush();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(describe(rest[0]), key(Key::Escape));
}

}  // namespace
}  // namespace forms::term
