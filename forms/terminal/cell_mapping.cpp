// How a cell looks on the terminal: the text for its code page 437 byte and the terminal
// colours for its two palette colours.
#include <string_view>

#include "dostext/text.h"
#include "frame_writer.h"

namespace forms::term {

namespace {

// Plain stand-ins for a terminal that shows only ASCII: the look of each glyph of 0x00-0x1F and
// 0x80-0xFF in one ASCII character.
constexpr std::string_view kLowFallback = " oo*****ooo**mm*><|!PS-|^v><L-^v";
constexpr std::string_view kHighFallback =
    "CueaaaaceeeiiiAA"   // 80 Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"   // 90 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--%%!<>"   // A0 á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    "###|++++++|+++++"   // B0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "++++-++++++++-++"   // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "+++++++++++#####"   // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "aBGpSsutFOOd8fen"   // E0 α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><()/~o..vn2# ";  // F0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp

static_assert(kLowFallback.size() == 32 && kHighFallback.size() == 128);

}  // namespace

std::string glyph(std::uint8_t cp437, bool utf8) {
  if (utf8) {
    std::string out;
    dostext::appendUtf8(out, dostext::cp437ToUnicode(cp437));
    return out;
  }
  if (cp437 < 0x20) return std::string(1, kLowFallback[cp437]);
  if (cp437 == 0x7F) return "^";
  if (cp437 < 0x80) return std::string(1, static_cast<char>(cp437));
  return std::string(1, kHighFallback[cp437 - 0x80]);
}

int ansiColour(std::uint8_t palette) {
  // palette: black blue green cyan red magenta brown light-grey; ANSI: black red green yellow
  // blue magenta cyan white.
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[palette & 7] + (palette & 8);
}

Style styleFor(std::uint8_t fg, std::uint8_t bg, ColourDepth depth) {
  fg &= 15;
  bg &= 15;
  Style style;
  switch (depth) {
    case ColourDepth::Sixteen:
      style.fg = ansiColour(fg);
      style.bg = ansiColour(bg);
      break;
    case ColourDepth::EightBrightBack:
      style.fg = ansiColour(fg) & 7;
      style.bold = fg >= 8;
      style.bg = ansiColour(bg);
      break;
    case ColourDepth::Eight:
      style.fg = ansiColour(fg) & 7;
      style.bold = fg >= 8;
      style.bg = ansiColour(bg) & 7;
      break;
    case ColourDepth::Mono:
      // The form's light grey (and black) are the terminal's own background; fields, bars,
      // focus marks and the desktop stand out in reverse.
      style.reverse = bg != LightGray && bg != Black;
      style.bold = fg >= 8 && fg != bg;
      break;
  }
  return style;
}

}  // namespace forms::term
