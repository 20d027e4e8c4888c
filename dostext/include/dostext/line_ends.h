// Where the lines of a text end, as both programs read text. Freestanding (no allocation, no
// exceptions, only <string_view>), for the 16-bit DOS build.
//
// A text whose first line end is a lone LF (an LF met before any CR) is a Unix text: LF,
// CR LF and a lone CR each end a line. Any other text: a line ends at CR, an LF right after
// that CR belongs to the line end, a lone LF is an ordinary character. In both, a last line
// without a line end is still a line, and a byte 0x1A ends the text. The kind of text is
// decided at its first line end, so a reader that streams never reads the text twice.
#pragma once

#include <cstddef>
#include <string_view>

namespace dostext {

inline constexpr char kEndOfText = 0x1A;

// The first `n` bytes of `bytes` (all of them when n is npos or more). Unlike substr it has no
// failure to throw, so it needs no library in the freestanding build.
constexpr std::string_view leading(std::string_view bytes, std::size_t n) {
  return std::string_view(bytes.data(), n < bytes.size() ? n : bytes.size());
}

// The part of `bytes` before a 0x1A; `ended` is set when there is one.
constexpr std::string_view beforeEndOfText(std::string_view bytes, bool& ended) {
  const std::size_t z = bytes.find(kEndOfText);
  ended = z != std::string_view::npos;
  return leading(bytes, z);
}

class LineEnds {
 public:
  struct Found {
    std::size_t length = 0;     // bytes of the line before its line end
    std::size_t endLength = 0;  // 1 or 2 bytes of line end; 0 when none was found
  };

  // Finds the end of the line that starts at bytes[0]. A CR that is the last byte is a
  // whole line end only when `last` says that nothing follows `bytes`; otherwise the LF
  // that may follow it has yet to be read, and nothing is found.
  constexpr Found find(std::string_view bytes, bool last) {
    if (kind_ == Kind::Undecided) {
      const std::size_t cr = bytes.find('\r');
      const std::size_t lf = leading(bytes, cr).find('\n');
      if (lf != std::string_view::npos) {
        kind_ = Kind::Unix;
        return {lf, 1};
      }
      if (cr == std::string_view::npos) return {};
      kind_ = Kind::Dos;
      return endAtCr(bytes, cr, last);
    }
    if (kind_ == Kind::Dos) return endAtCr(bytes, bytes.find('\r'), last);
    const std::size_t lf = bytes.find('\n');
    const std::size_t cr = leading(bytes, lf).find('\r');
    if (cr != std::string_view::npos) return endAtCr(bytes, cr, last);
    if (lf != std::string_view::npos) return {lf, 1};
    return {};
  }

  constexpr bool unixText() const { return kind_ == Kind::Unix; }
  // The first line end has been met, and it was not a lone LF.
  constexpr bool dosText() const { return kind_ == Kind::Dos; }

 private:
  enum class Kind { Undecided, Dos, Unix };

  static constexpr Found endAtCr(std::string_view bytes, std::size_t cr, bool last) {
    if (cr == std::string_view::npos) return {};
    if (cr + 1 < bytes.size()) return {cr, bytes[cr + 1] == '\n' ? 2u : 1u};
    return last ? Found{cr, 1} : Found{};
  }

  Kind kind_ = Kind::Undecided;
};

}  // namespace dostext
