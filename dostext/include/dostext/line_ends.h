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

  // True when `c` begins a line end under the text's rule. The first CR or LF met decides
  // the rule: a CR makes a DOS text, an LF a Unix one.
  constexpr bool beginsLineEnd(char c) {
    if (c != '\r' && c != '\n') return false;
    if (kind_ == Kind::Undecided) kind_ = c == '\r' ? Kind::Dos : Kind::Unix;
    return c == '\r' || kind_ == Kind::Unix;
  }

  // True when `next` belongs to the line end that `first` begins: an LF right after a CR.
  static constexpr bool joins(char first, char next) { return first == '\r' && next == '\n'; }

  // Where the first line end of `bytes` begins (npos when there is none); it may decide the
  // text's rule, as beginsLineEnd does.
  constexpr std::size_t findBegin(std::string_view bytes) {
    if (kind_ == Kind::Dos) return bytes.find('\r');
    const std::size_t at = findCrOrLf(bytes);
    if (at != std::string_view::npos) beginsLineEnd(bytes[at]);
    return at;
  }

  // Finds the end of the line that starts at bytes[0]. A CR that is the last byte is a
  // whole line end only when `last` says that nothing follows `bytes`; otherwise the LF
  // that may follow it has yet to be read, and nothing is found.
  constexpr Found find(std::string_view bytes, bool last) {
    const std::size_t at = findBegin(bytes);
    if (at == std::string_view::npos) return {};
    if (at + 1 < bytes.size()) return {at, joins(bytes[at], bytes[at + 1]) ? 2u : 1u};
    return last || bytes[at] == '\n' ? Found{at, 1} : Found{};
  }

  constexpr bool unixText() const { return kind_ == Kind::Unix; }
  // The first line end has been met, and it was not a lone LF.
  constexpr bool dosText() const { return kind_ == Kind::Dos; }

 private:
  enum class Kind { Undecided, Dos, Unix };

  // The first CR or LF. Both are looked for in windows of doubling width, so that the search
  // costs a few times the distance to what it finds: looking for LF in all the bytes, then for
  // a CR before it, would read the bytes after each lone CR again.
  static constexpr std::size_t findCrOrLf(std::string_view bytes) {
    for (std::size_t from = 0, width = 64; from < bytes.size(); from += width, width *= 2) {
      const std::size_t left = bytes.size() - from;
      const std::string_view window(bytes.data() + from, width < left ? width : left);
      const std::size_t lf = window.find('\n');
      const std::size_t cr = leading(window, lf).find('\r');
      const std::size_t at = cr != std::string_view::npos ? cr : lf;
      if (at != std::string_view::npos) return from + at;
    }
    return std::string_view::npos;
  }

  Kind kind_ = Kind::Undecided;
};

}  // namespace dostext
