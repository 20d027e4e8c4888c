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
  starts_.resize(count);
  std::uint32_t* next = starts_.data();
  *next++ = 0;
  eachLineStart(text_, [&next](std::size_t start) { *next++ = static_cast<std::uint32_t>(start); });
  shiftFrom_ = 0;
  shift_ = 0;
}

std::size_t TextLines::lineEnd(std::size_t line) const {
  if (line + 1 >= starts_.size()) return text_.size();
  const std::size_t next = lineStart(line + 1);
  return next >= 2 && text_[next - 1] == '\n' ? next - 2 : next - 1;
}

std::size_t TextLines::firstLineFrom(std::size_t pos) const {
  std::size_t low = 0;
  std::size_t high = starts_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (lineStart(middle) < pos)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

std::size_t TextLines::lineOf(std::size_t pos) const { return firstLineFrom(pos + 1) - 1; }

void TextLines::moveShiftTo(std::size_t index) {
  if (shift_ != 0) {
    for (std::size_t i = shiftFrom_; i < index; ++i) starts_[i] += shift_;
    for (std::size_t i = index; i < shiftFrom_; ++i) starts_[i] -= shift_;
  }
  shiftFrom_ = index;
}

void TextLines::replace(std::size_t from, std::size_t length, std::string_view with) {
  from = std::min(from, text_.size());
  length = std::min(length, text_.size() - from);
  checkOffsets(text_.size() - length + with.size());
  text_.replace(from, length, with);
  // Starts before `from` keep their place; starts from two bytes past the old edited range on
  // move by the change in size (the pending shift); the ones in between are worked out afresh.
  const std::size_t first = firstLineFrom(std::max<std::size_t>(from, 1));
  const std::size_t last = std::max(first, firstLineFrom(from + length + 2));
  moveShiftTo(last);
  shift_ += static_cast<std::uint32_t>(with.size() - length);
  std::vector<std::uint32_t> fresh;
  const std::size_t freshEnd = std::min(from + with.size() + 1, text_.size());
  for (std::size_t pos = std::max<std::size_t>(from, 1); pos <= freshEnd; ++pos)
    if (startsLine(pos)) fresh.push_back(static_cast<std::uint32_t>(pos));
  // The new starts over the old ones; only a change in their number moves the rest.
  const std::size_t old = last - first;
  const std::size_t kept = std::min(old, fresh.size());
  std::copy(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(kept),
            starts_.begin() + static_cast<std::ptrdiff_t>(first));
  const auto at = starts_.begin() + static_cast<std::ptrdiff_t>(first + kept);
  if (fresh.size() < old) {
    starts_.erase(at, starts_.begin() + static_cast<std::ptrdiff_t>(last));
  } else if (fresh.size() > old) {
    const std::size_t count = starts_.size() + fresh.size() - old;
    const auto atIndex = at - starts_.begin();
    if (count > starts_.capacity()) starts_.reserve(count + roomFor(count));
    starts_.insert(starts_.begin() + atIndex, fresh.begin() + static_cast<std::ptrdiff_t>(kept),
                   fresh.end());
  }
  shiftFrom_ = first + fresh.size();
}

}  // namespace forms
