// Where a program's own text goes: its standard output and standard error, or a string in a
// test. Bytes go out as they are given (the caller has chosen UTF-8 or code page 437).
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "dostext/error.h"

namespace dostext {

// The character set of what a program's console shows and of the command line it is given:
// UTF-8 in a Linux terminal, code page 437 under DOS.
enum class Charset { Utf8, Cp437 };

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual Charset charset() const = 0;
  virtual void write(std::string_view bytes) = 0;
  // Sends what is held; a failure of any write since the last flush is a DosError.
  virtual void flush() = 0;
};

inline TextOutput& operator<<(TextOutput& out, std::string_view text) {
  out.write(text);
  return out;
}

inline TextOutput& operator<<(TextOutput& out, char c) {
  out.write(std::string_view(&c, 1));
  return out;
}

template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>)
TextOutput& operator<<(TextOutput& out, Number number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  return out;
}

// The program's standard output (handle 1) or standard error (handle 2), the same numbers on
// Linux and under DOS; each platform supplies send(). Standard output is held in a buffer,
// standard error goes out at once. The first failure stops the writing and is reported, once,
// by flush as a DosError with `place`.
class StandardStream final : public TextOutput {
 public:
  static constexpr int kOutput = 1;
  static constexpr int kError = 2;

  StandardStream(int handle, std::string place);
  Charset charset() const override;  // the platform's
  void write(std::string_view bytes) override;
  void flush() override;

 private:
  // Writes all of `bytes` to the handle; the DOS error number of a failure.
  std::optional<DosCode> send(std::string_view bytes);
  void sendHeld();

  int handle_;
  std::string place_;
  std::string held_;
  char lastSent_ = '\0';  // for a send() whose line ends look back past its bytes
  std::optional<DosCode> failure_;
};

}  // namespace dostext
