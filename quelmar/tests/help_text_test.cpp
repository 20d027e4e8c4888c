// The command line's help in both builds' words: every line within the screen's width, the DOS
// screens within 24 lines (the prompt takes the 25th), every option of `create` told, the
// topics that the first DOS screen points to there, and /? taken as DOS users type it.
#include "help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "create_command.h"
#include "create_options.h"
#include "string_output.h"

namespace {

using quelmar::HelpText;

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Every text that `help` can show, with a name for the failure message.
std::vector<std::pair<std::string, std::string>> textsOf(const HelpText& help) {
  std::vector<std::pair<std::string, std::string>> texts = {
      {"usage", std::string(help.usage)}, {"create usage", std::string(help.createUsage)}};
  for (const quelmar::HelpPage& page : help.createPages)
    texts.emplace_back("create page '" + std::string(page.topic) + "'",
                       *quelmar::createHelpFor(help, page.topic));
  return texts;
}

// Lines of printable ASCII within `columns`, each text ending with its line end.
void expectFits(const HelpText& help, std::size_t columns) {
  for (const auto& [name, text] : textsOf(help)) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    for (const std::string& line : linesOf(text)) {
      EXPECT_LE(line.size(), columns) << line;
      for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
    }
  }
}

// DOS's 80-column screen wraps a line that fills the 80th column, so 79 of them.
TEST(HelpText, DosLinesFitTheScreen) { expectFits(quelmar::dosHelp(), 79); }
TEST(HelpText, LinuxLinesFit80Columns) { expectFits(quelmar::linuxHelp(), 80); }

// A refused argument shows its line before the usage: both fit one screen with the prompt.
TEST(HelpText, DosScreensFit24Lines) {
  const HelpText& help = quelmar::dosHelp();
  EXPECT_LE(linesOf(help.usage).size() + 1, 24u);
  EXPECT_LE(linesOf(help.createUsage).size() + 1, 24u);
  for (const quelmar::HelpPage& page : help.createPages)
    EXPECT_LE(linesOf(page.text).size(), 24u) << "page '" << page.topic << "'";
}

TEST(HelpText, EveryCreateOptionIsTold) {
  for (const HelpText* help : {&quelmar::dosHelp(), &quelmar::linuxHelp()}) {
    const std::string first = *quelmar::createHelpFor(*help, "");
    for (const quelmar::OptionName& option : quelmar::kCreateOptionNames) {
      if (help == &quelmar::linuxHelp() && option.name == "/?") continue;  // a DOS habit
      const std::string told = option.value.empty()
                                   ? std::string(option.name)
                                   : std::string(option.name) + " " + std::string(option.value);
      EXPECT_NE(first.find(told), std::string::npos) << told;
    }
  }
}

// The first dos screen names the others.
TEST(HelpText, FirstScreenNamesOthers) {
  const HelpText& help = quelmar::dosHelp();
  const std::string first = *quelmar::createHelpFor(help, "");
  ASSERT_GT(help.createPages.size(), 1u);
  for (const quelmar::HelpPage& page : help.createPages) {
    if (page.topic.empty()) continue;
    EXPECT_NE(first.find("QUELMAR create /? " + std::string(page.topic)), std::string::npos)
        << page.topic;
  }
  EXPECT_EQ(quelmar::createHelpFor(help, "errorlevel"), quelmar::createHelpFor(help, "ERRORLEVEL"));
  EXPECT_FALSE(quelmar::createHelpFor(help, "NONE"));
}

TEST(HelpText, EachBuildNamesItsOwnTexts) {
  for (const auto& [name, text] : textsOf(quelmar::dosHelp())) {
    EXPECT_EQ(text.find("UTF-8"), std::string::npos) << name;
    EXPECT_EQ(text.find("quelmar "), std::string::npos) << name << ": the Linux name";
  }
  const std::string dosWhole =
      std::string(quelmar::dosHelp().usage) + *quelmar::createHelpFor(quelmar::dosHelp(), "RUN");
  EXPECT_NE(dosWhole.find("code page 437"), std::string::npos);
  const std::string linuxWhole = *quelmar::createHelpFor(quelmar::linuxHelp(), "");
  EXPECT_NE(linuxWhole.find("UTF-8"), std::string::npos);
  for (const quelmar::HelpPage& page : quelmar::linuxHelp().createPages)
    EXPECT_NE(linuxWhole.find(page.text), std::string::npos) << "--help leaves out " << page.topic;
}

struct Answered {
  int status;
  std::string out;
  std::string err;
};

Answered quelmarWith(std::vector<std::string> words, const HelpText& help) {
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  StringOutput out(dostext::Charset::Cp437), err(dostext::Charset::Cp437);
  const std::optional<int> status = answerCommandLine(args, help, out, err);
  return {status.value_or(-1), out.str(), err.str()};
}

Answered createWith(const std::vector<std::string>& args, const HelpText& help) {
  StringOutput out(dostext::Charset::Cp437), err(dostext::Charset::Cp437);
  const int status = runCreateCommand(args, help, out, err);
  return {status, out.str(), err.str()};
}

// Slash question mark asks for help.
TEST(HelpText, SlashQuestionMarkAsks) {
  const HelpText& dos = quelmar::dosHelp();
  for (const char* asked : {"/?", "-h", "--help"}) {
    SCOPED_TRACE(asked);
    const Answered program = quelmarWith({asked}, dos);
    EXPECT_EQ(program.status, kQuelmarDone);
    EXPECT_EQ(program.out, dos.usage);
    EXPECT_EQ(program.err, "");
    const Answered create = createWith({asked}, dos);
    EXPECT_EQ(create.status, kCreateDone);
    EXPECT_EQ(create.out, dos.createPages[0].text);
    EXPECT_EQ(create.err, "");
  }
}

// The word after the help picks the topic.
TEST(HelpText, WordAfterHelpIsTopic) {
  const HelpText& dos = quelmar::dosHelp();
  EXPECT_EQ(createWith({"/?", "errorlevel"}, dos).out, dos.createPages[1].text);
  EXPECT_EQ(createWith({"--yes", "A.ZIP", "/?", "RUN"}, dos).out, dos.createPages[2].text);
  const Answered unknown = createWith({"/?", "A.ZIP"}, dos);
  EXPECT_EQ(unknown.status, kCreateBadUsage);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "quelmar create: no help on 'A.ZIP'; the topics are ERRORLEVEL, RUN\n" +
                             std::string(dos.createUsage));
  const HelpText& linux = quelmar::linuxHelp();
  EXPECT_EQ(createWith({"--help", "exit"}, linux).out, linux.createPages[1].text);
}

}  // namespace
