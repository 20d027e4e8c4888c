#include "help_text.h"

namespace quelmar {

namespace {

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameTopic(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  return true;
}

}  // namespace

std::optional<std::string> createHelpFor(const HelpText& help, std::string_view topic) {
  if (topic.empty() && help.wholeTextAtOnce) {
    std::string whole;
    for (const HelpPage& page : help.createPages) {
      if (!whole.empty()) whole += '\n';
      whole += page.text;
    }
    return whole;
  }
  for (const HelpPage& page : help.createPages)
    if (sameTopic(page.topic, topic)) return std::string(page.text);
  return std::nullopt;
}

std::string createHelpTopics(const HelpText& help) {
  std::string topics;
  for (const HelpPage& page : help.createPages) {
    if (page.topic.empty()) continue;
    if (!topics.empty()) topics += ", ";
    topics += page.topic;
  }
  return topics;
}

}  // namespace quelmar
