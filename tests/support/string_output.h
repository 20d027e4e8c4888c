// A TextOutput that keeps what it is given, for tests of a program's own text.
#pragma once

#include <string>
#include <string_view>

#include "dostext/text_output.h"

class StringOutput final : public dostext::TextOutput {
 public:
  void write(std::string_view bytes) override { text_.append(bytes); }
  void flush() override {}
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};
