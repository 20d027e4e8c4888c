#include "text_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace forms {

// Whether a line starts at `pos` depends on the two bytes before it and the byte at it only:
// after a CR that no LF follows, or after a CR LF pair.
bool TextLines::startsLine(std::size_t pos) const {
  if (pos == 0) return true;
  if (pos > text_.size()) return false;
  const char before = text_[pos - 1];
  if (before == '\r') return pos == text_.size() || text_[pos] != '\n';
  return before == '\n' && pos >= 2 && text_[pos - 2] == '\r';
}

namespace {

// Room kept in the index of line starts for lines added by edits, so that a line break typed
// into a large text seldom moves the whole index (which, grown by doubling, would be held
// twice over for a moment).
std::size_t roomFor(std::size_t count) { return count / 32 + 64; }

// Calls `found` with each position after a CR or a CR LF pair in `text`.
template <class Found>
void eachLineStart(std::string_view text, Found found) {
  const char* data = text.data();
  const std::size_t n = text.size();
  for (std::size_t at = 0; at < n;) {
    const void* cr = std::memchr(data + at, '\r', n - at);
    if (!cr) break;
    std::size_t next = static_cast<std::size_t>(static_cast<const char*>(cr) - data) + 1;
    if (next < n && data[next] == '\n') ++next;
    found(next);
    at = next;
  }
}

}  // namespace

namespace {
void checkOffsets(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
}
}  // namespace

void TextLines::assign(std::string text) {
  checkOffsets(text.size());
  text_ = std::move(text);
  std::size_t count = 1;
  eachLineStart(text_, [&count](std::size_t) { ++count; });
  starts_.clear();
  starts_.shrink_to_fit();
  starts_.reserve(count + roomFor(count));
  starts_.push_back(0);
  eachLineStart(text_,
                [this](std::size_t start) { starts_.push_back(static_cast<std::uint32_t>(start)); });
}

std::size_t TextLines::lineEnd(std::size_t line) const {
  if (line + 1 >= starts_.size()) return text_.size();
  const std::size_t next = starts_[line + 1];
  return next >= 2 && text_[next - 1] == '\n' ? next - 2 : next - 1;
}

std::size_t TextLines::lineOf(std::size_t pos) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

void TextLines::replace(std::size_t from, std::size_t length, std::string_view with) {
  from = std::min(from, text_.size());
  length = std::min(length, text_.size() - from);
  checkOffsets(text_.size() - length + with.size());
  text_.replace(from, length, with);
  // Starts before `from` keep their place; starts from two bytes past the old edited range on
  // move by the change in size; the ones in between are worked out afresh.
  const auto delta = static_cast<std::ptrdiff_t>(with.size()) - static_cast<std::ptrdiff_t>(length);
  const auto first =
      std::lower_bound(starts_.begin(), starts_.end(), std::max<std::size_t>(from, 1));
  const auto last = std::lower_bound(first, starts_.end(), from + length + 2);
  for (auto it = last; it != starts_.end(); ++it)
    *it = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(*it) + delta);
  std::vector<std::uint32_t> fresh;
  const std::size_t freshEnd = std::min(from + with.size() + 1, text_.size());
  for (std::size_t pos = std::max<std::size_t>(from, 1); pos <= freshEnd; ++pos)
    if (startsLine(pos)) fresh.push_back(static_cast<std::uint32_t>(pos));
  const auto firstAt = first - starts_.begin();
  const std::size_t count = starts_.size() - static_cast<std::size_t>(last - first) + fresh.size();
  starts_.erase(first, last);
  if (count > starts_.capacity()) starts_.reserve(count + roomFor(count));
  starts_.insert(starts_.begin() + firstAt, fresh.begin(), fresh.end());
}

}  // namespace forms
