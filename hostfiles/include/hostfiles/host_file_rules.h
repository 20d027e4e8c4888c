// How the lines of the host's files are told apart: the block header of TSTHOST.MAC and the
// cron entry of TSTHOST.CRN. QUELMAR's passes over the host files and both builds of OSPRIND
// use these tests, so the programs agree on which lines belong to a macro. Freestanding (no
// allocation, no exceptions, only <string_view>), for the 16-bit DOS build.
//
// Each test also comes as a matcher that is fed a line in pieces, for lines longer than the
// buffer that holds them; the whole-line functions are the matchers fed the line at once.
#pragma once

#include <cstddef>
#include <string_view>

#include "dostext/upper_case.h"

namespace hostfiles {

constexpr bool sameLetterCp437(char a, char b) {
  return dostext::upperCp437(a) == dostext::upperCp437(b);
}

// A block of TSTHOST.MAC begins at a line whose first byte is ":".
constexpr bool isBlockHeader(std::string_view line) { return !line.empty() && line.front() == ':'; }

// The header of the macro `name`: ":" + name, compared with QUELMAR's upper-casing, then a
// space or the line's end. `name` may be given upper-cased or as typed. An empty name heads
// no block.
class HeaderMatcher {
 public:
  constexpr explicit HeaderMatcher(std::string_view name)
      : name_(name), state_(name.empty() ? State::NoMatch : State::Start) {}

  constexpr void feed(std::string_view bytes) {
    for (const char c : bytes) {
      if (decided()) return;
      step(c);
    }
  }
  // Known before the line's end: the bytes after the name have been seen, or one differed.
  constexpr bool decided() const { return state_ == State::Match || state_ == State::NoMatch; }
  // The answer for the bytes fed so far, taken as the whole line.
  constexpr bool matches() const {
    return state_ == State::Match || (state_ == State::Name && matched_ == name_.size());
  }

 private:
  enum class State { Start, Name, Match, NoMatch };
  constexpr void step(char c) {
    if (state_ == State::Start) {
      state_ = c == ':' ? State::Name : State::NoMatch;
    } else if (matched_ == name_.size()) {
      state_ = c == ' ' ? State::Match : State::NoMatch;
    } else if (sameLetterCp437(c, name_[matched_])) {
      ++matched_;
    } else {
      state_ = State::NoMatch;
    }
  }
  std::string_view name_;
  State state_;
  std::size_t matched_ = 0;
};

constexpr bool isHeaderOf(std::string_view line, std::string_view name) {
  HeaderMatcher matcher(name);
  matcher.feed(line);
  return matcher.matches();
}

// An entry of the macro `name` in TSTHOST.CRN: one of the line's words, split at spaces only,
// equals the name, compared with QUELMAR's upper-casing. An empty name names no line.
class CronEntryMatcher {
 public:
  constexpr explicit CronEntryMatcher(std::string_view name) : name_(name) {}

  constexpr void feed(std::string_view bytes) {
    if (name_.empty()) return;
    for (const char c : bytes) {
      if (found_) return;
      if (c == ' ') {
        found_ = !differs_ && matched_ == name_.size();
        matched_ = 0;
        differs_ = false;
      } else if (!differs_) {
        if (matched_ < name_.size() && sameLetterCp437(c, name_[matched_]))
          ++matched_;
        else
          differs_ = true;
      }
    }
  }
  // Known before the line's end only when a word has already matched.
  constexpr bool decided() const { return found_ || name_.empty(); }
  constexpr bool matches() const {
    return !name_.empty() && (found_ || (!differs_ && matched_ == name_.size()));
  }

 private:
  std::string_view name_;
  std::size_t matched_ = 0;  // bytes of the current word that equal the name's
  bool differs_ = false;     // the current word is not the name
  bool found_ = false;
};

constexpr bool isCronEntryOf(std::string_view line, std::string_view name) {
  CronEntryMatcher matcher(name);
  matcher.feed(line);
  return matcher.matches();
}

}  // namespace hostfiles
