// A TextOutput that keeps what it is given, for tests of a program's own text.
#pragma once

#include <string>
#include <string_view>

#include "dostext/text_output.h"

class StringOutput final : public dostext::TextOutput {
 public:
  explicit StringOutput(dostext::Charset charset = dostext::Charset::Utf8) : charset_(charset) {}
  dostext::Charset charset() const override { return charset_; }
  void write(std::string_view bytes) override { text_.append(bytes); }
  void flush() override {}
  const std::string& str() const { return text_; }

 private:
  dostext::Charset charset_;
  std::string text_;
};
