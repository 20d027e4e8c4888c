/*
 * Finds a build's help text for a topic, returning no value for an unknown one, and lists the
 * topics that can be offered instead.
 */
#include "help_text.h"

#include "dostext/text.h"

namespace quelmar {

std::optional<std::string> createHelpFor(const HelpText& help, std::string_view topic) {
  if (topic.empty() && help.wholeTextAtOnce) {
    std::string whole;
    for (const HelpPage& page : help.createPages) {
      if (!whole.empty()) whole += '\n';
      whole += page.text;
    }
    return whole;
  }
  // With wholeTextAtOnce off, an empty topic gets here too and finds the page whose own topic is
  // empty.
  for (const HelpPage& page : help.createPages)
    if (dostext::sameIgnoringCase(page.topic, topic)) return std::string(page.text);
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
