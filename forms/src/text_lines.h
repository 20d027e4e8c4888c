// The text of a multi-line box with an index of where its lines start. A CR or a CR LF pair
// ends a line; a lone LF is an ordinary character. Edits update the index locally, so a
// keystroke in a text of megabytes costs the move of its bytes and no rescan: the starts after
// an edit all move by its change in size, which is kept as one pending shift of every start
// from an index on, moved only as far as the next edit lies from the last. The index holds
// 32-bit offsets, a quarter or less of a text of short lines on either platform; a text too
// large for them is refused as too large for the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TextLines {
 public:
  TextLines() : starts_{0} {}
  void assign(std::string text);
  const std::string& text() const { return text_; }
  std::size_t size() const { return text_.size(); }

  std::size_t lineCount() const { return starts_.size(); }
  std::size_t lineStart(std::size_t line) const {
    return line < shiftFrom_ ? starts_[line] : static_cast<std::uint32_t>(starts_[line] + shift_);
  }
  // Where the line's characters end: at its CR, or at the end of the text for the last line.
  std::size_t lineEnd(std::size_t line) const;
  std::size_t lineLength(std::size_t line) const { return lineEnd(line) - lineStart(line); }
  std::size_t lineOf(std::size_t pos) const;

  // Replaces `length` bytes at `from` with `with`.
  void replace(std::size_t from, std::size_t length, std::string_view with);

 private:
  bool startsLine(std::size_t pos) const;
  // The index of the first line starting at `pos` or after it (lineCount() when none does).
  std::size_t firstLineFrom(std::size_t pos) const;
  // Makes the starts from `index` on the ones that carry the pending shift.
  void moveShiftTo(std::size_t index);

  std::string text_;
  // Sorted once shifted; always holds 0. The starts from index shiftFrom_ on lie shift_
  // further on than they are kept (modulo 2^32, as shift_ may be a move back).
  std::vector<std::uint32_t> starts_;
  std::size_t shiftFrom_ = 0;
  std::uint32_t shift_ = 0;
};

}  // namespace forms
