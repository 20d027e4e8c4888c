// How a cell looks on the terminal: the text for its code page 437 byte, and the terminal
// colours and attributes for its two palette colours and its marks.
#include <string_view>

#include "dostext/text.h"
#include "forms/mono_look.h"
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

// The VT100 line-drawing character (the key of terminfo's acsc) that stands for a code page 437
// glyph, 0 for none. The alternate set has single lines only: double lines take their shape.
char lineDrawingKey(std::uint8_t cp437) {
  switch (cp437) {
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return 'l';  // ┌ ╔ ╒ ╓
    case 0xBF: case 0xBB: case 0xB7: case 0xB8: return 'k';  // ┐ ╗ ╖ ╕
    case 0xC0: case 0xC8: case 0xD3: case 0xD4: return 'm';  // └ ╚ ╙ ╘
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return 'j';  // ┘ ╝ ╜ ╛
    case 0xC4: case 0xCD: return 'q';                        // ─ ═
    case 0xB3: case 0xBA: return 'x';                        // │ ║
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return 'n';  // ┼ ╬ ╫ ╪
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return 't';  // ├ ╠ ╞ ╟
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return 'u';  // ┤ ╣ ╡ ╢
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return 'w';  // ┬ ╦ ╤ ╥
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return 'v';  // ┴ ╩ ╧ ╨
    case 0xB0: case 0xB1: case 0xB2: return 'a';             // ░ ▒ ▓: the checker board
    case 0xDB: return '0';                                   // █
    case 0x18: return '-';                                   // ↑
    case 0x19: return '.';                                   // ↓
    case 0x1A: return '+';                                   // →
    case 0x1B: return ',';                                   // ←
    case 0x04: return '`';                                   // ♦
    case 0xF8: return 'f';                                   // °
    case 0xF1: return 'g';                                   // ±
    case 0xF3: return 'y';                                   // ≤
    case 0xF2: return 'z';                                   // ≥
    case 0xE3: return '{';                                   // π
    case 0x9C: return '}';                                   // £
    case 0xF9: case 0xFA: return '~';                        // ∙ ·
    default: return '\0';
  }
}

// The background on a terminal of eight colours: each bright one becomes its dark twin but
// white, whose twin is the form's light grey: white boxes become cyan, the nearest of the
// others; and dark grey (the selection of a list without the focus), whose twin is the black
// of the focus bar, becomes brown, its nearest in the VGA palette.
int eightColourBackground(std::uint8_t palette) {
  if (palette == White) return ansiColour(Cyan);
  if (palette == DarkGray) return ansiColour(Brown);
  return ansiColour(palette) & 7;
}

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

Glyph glyphFor(std::uint8_t cp437, bool utf8, std::string_view lineDrawing) {
  if (!utf8 && !lineDrawing.empty())
    if (const char key = lineDrawingKey(cp437))
      // acsc holds pairs: the VT100 character, then what this terminal takes for it
      for (std::size_t i = 0; i + 1 < lineDrawing.size(); i += 2)
        if (lineDrawing[i] == key) return Glyph{std::string(1, lineDrawing[i + 1]), true};
  return Glyph{glyph(cp437, utf8), false};
}

int ansiColour(std::uint8_t palette) {
  // palette: black blue green cyan red magenta brown light-grey; ANSI: black red green yellow
  // blue magenta cyan white.
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[palette & 7] + (palette & 8);
}

Style styleFor(const Cell& cell, ColourDepth depth) {
  const std::uint8_t fg = cell.fg & 15;
  const std::uint8_t bg = cell.bg & 15;
  Style style;
  switch (depth) {
    case ColourDepth::Sixteen:
      style.fg = ansiColour(fg);
      style.bg = ansiColour(bg);
      break;
    case ColourDepth::Eight:
      style.fg = ansiColour(fg) & 7;
      style.bold = fg >= DarkGray;
      style.bg = eightColourBackground(bg);
      break;
    case ColourDepth::Mono: {
      const MonoLook look = monoLook(cell);
      style.reverse = look.reverse;
      style.underline = look.underline;
      style.bold = look.bright;
      break;
    }
  }
  if (cell.marks & MarkCaret) style.underline = true;
  if (cell.marks & MarkFocusFrame) style.bold = true;
  return style;
}

}  // namespace forms::term
