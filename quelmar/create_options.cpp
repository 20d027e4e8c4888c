/*
 * Turns the words after "create" into a CreateOptions or a one-line reason for refusing them.
 * parseCreateOptions builds a Parser for one call; its loop handles "/?" and "--" itself and sends
 * other words to option or addSource, while valueOf may take the following word by moving the same
 * next_ index. An error ends the loop, and the options gathered so far are dropped.
 */
#include "create_options.h"

#include <algorithm>
#include <cctype>

#include "command_text.h"

namespace quelmar {

namespace {

// A text for the form: characters that code page 437 has and that can be typed into a
// one-line box (no control characters), given in UTF-8 or in code page 437 itself.
std::optional<std::string> formText(std::string_view given, dostext::Charset charset) {
  const bool typeable = std::none_of(given.begin(), given.end(), [](char c) {
    // The cast matters where char is signed: 0x82, a letter in code page 437, would be negative
    // and count as below 0x20. Multibyte UTF-8 characters use only bytes from 0x80 up, so the test
    // suits both charsets.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  if (!typeable) return std::nullopt;
  if (charset == dostext::Charset::Cp437) return std::string(given);
  return cp437FromUtf8(given);
}

// HH:MM, 00:00 to 23:59.
bool isClockTime(std::string_view text) {
  // The size test keeps the fixed indexes in range and refuses "9:30", which has four characters.
  // "24:00" gets as far as the range test at the end.
  if (text.size() != 5 || text[2] != ':') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
  return hours < 24 && minutes < 60;
}

class Parser {
 public:
  Parser(const std::vector<std::string>& args, dostext::Charset charset)
      : args_(args), charset_(charset) {}

  ParsedOptions run() {
    bool optionsEnded = false;
    for (next_ = 0; next_ < args_.size() && error_.empty();) {
      const std::string& arg = args_[next_++];
      // "/?" has no leading dash, so it is tested before the FILE branch, which would take it.
      // After "--" it is a FILE.
      if (!optionsEnded && arg == "/?")
        options_.help = true;
      else if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-')
        addSource(ListSource::Kind::File, arg, "FILE");
      else if (arg == "--")
        optionsEnded = true;
      else
        option(arg);
    }
    // Checked after the loop because --prefix may stand before its --list.
    if (error_.empty() && !options_.prefix.empty() &&
        std::none_of(options_.sources.begin(), options_.sources.end(),
                     [](const ListSource& s) { return s.kind == ListSource::Kind::ListFile; }))
      error_ = "--prefix is for the names of a --list";
    if (!error_.empty()) return {std::nullopt, error_};
    return {options_, ""};
  }

 private:
  void option(const std::string& arg) {
    // The first '=' splits the word, so --macro=A=B gives the value A=B.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const std::optional<std::string> attached =
        equals == std::string::npos ? std::nullopt : std::optional(arg.substr(equals + 1));
    const auto known = std::find_if(std::begin(kCreateOptionNames), std::end(kCreateOptionNames),
                                    [&name](const OptionName& o) { return o.name == name; });
    if (known == std::end(kCreateOptionNames)) {
      error_ = "unknown option " + arg;
      return;
    }
    if (!known->value.empty()) {
      const std::optional<std::string> value = valueOf(name, attached);
      if (value) withValue(name, *value);
      return;
    }
    if (attached) {
      error_ = "option " + name + " takes no value";
      return;
    }
    if (name == "--once")
      options_.once = true;
    else if (name == "--yes" || name == "--no")
      answer(name == "--yes" ? GivenAnswer::Yes : GivenAnswer::No);
    else if (name == "--dry-run")
      options_.dryRun = true;
    else
      options_.help = true;
  }

  std::optional<std::string> valueOf(const std::string& name,
                                     const std::optional<std::string>& attached) {
    if (attached) return attached;
    // The next word is taken whatever it looks like: "--macro --yes" names the macro "--yes" and
    // gives no answer.
    if (next_ < args_.size()) return args_[next_++];
    error_ = "option " + name + " needs a value";
    return std::nullopt;
  }

  void withValue(const std::string& name, const std::string& value) {
    if (name == "--list") {
      if (value.empty())
        error_ = "--list needs the name of a list file of the work folder";
      else
        addSource(ListSource::Kind::ListFile, value, name);
      return;
    }
    if (name == "--at" && !isClockTime(value)) {
      error_ = "--at takes a time HH:MM (00:00 to 23:59), not '" + value + "'";
      return;
    }
    const std::optional<std::string> text = formText(value, charset_);
    if (!text) {
      error_ = name + ": '" + value + "' holds a character that code page 437 lacks";
      return;
    }
    if (name == "--prefix")
      options_.prefix = *text;
    else if (name == "--macro")
      options_.macro = *text;
    else
      options_.at = *text;
  }

  void addSource(ListSource::Kind kind, const std::string& value, const std::string& what) {
    // Word order decides: "/? RUN" gives the topic RUN, but "RUN /?" makes RUN a source. The flag,
    // not the text, records that a topic was given, so an empty word counts as one.
    if (options_.help && kind == ListSource::Kind::File && !helpTopicGiven_) {
      options_.helpTopic = value;
      helpTopicGiven_ = true;
      return;
    }
    const std::optional<std::string> text = formText(value, charset_);
    if (!text)
      error_ = what + ": '" + value + "' holds a character that code page 437 lacks";
    else
      options_.sources.push_back(ListSource{kind, *text});
  }

  void answer(GivenAnswer given) {
    // Repeating the same answer is accepted; only a contradiction is refused.
    if (options_.answer != GivenAnswer::None && options_.answer != given)
      error_ = "--yes and --no answer the same questions: give one of them";
    options_.answer = given;
  }

  // Held by reference: the vector must outlive the parser.
  const std::vector<std::string>& args_;
  dostext::Charset charset_;
  std::size_t next_ = 0;
  bool helpTopicGiven_ = false;
  CreateOptions options_;
  std::string error_;
};

}  // namespace

ParsedOptions parseCreateOptions(const std::vector<std::string>& args, dostext::Charset charset) {
  return Parser(args, charset).run();
}

}  // namespace quelmar
