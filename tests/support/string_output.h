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
  // Room for `bytes` of text taken now, for a test that runs out of memory later.
  void reserve(std::size_t bytes) { text_.reserve(bytes); }

 private:
  dostext::Charset charset_;
  std::string text_;
};
