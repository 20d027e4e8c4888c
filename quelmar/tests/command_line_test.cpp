// The command line: --help and --version answer on stdout with status 0, anything else is
// refused with the usage on stderr and status 1, and no argument runs the form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "string_output.h"

namespace {

struct Answer {
  std::optional<int> status;
  std::string out;
  std::string err;
};

Answer answer(std::vector<std::string> words) {
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  StringOutput out, err;
  Answer a;
  a.status = answerCommandLine(args, quelmar::linuxHelp(), out, err);
  a.out = out.str();
  a.err = err.str();
  return a;
}

TEST(CommandLine, NoArgumentRunsTheForm) {
  const Answer a = answer({});
  EXPECT_FALSE(a.status);
  EXPECT_EQ(a.out, "");
  EXPECT_EQ(a.err, "");
}

// Help and version answer on stdout.
TEST(CommandLine, HelpAndVersionAnswer) {
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  const Case cases[] = {
      {{"--help"}, "Usage: quelmar [--help | --version]"},
      {{"-h"}, "Usage: quelmar [--help | --version]"},
      {{"--version"}, "quelmar " QUELMAR_TEST_VERSION},
      {{"--version", "--help"}, "Usage: quelmar [--help | --version]"},
  };
  for (const Case& c : cases) {
    const Answer a = answer(c.args);
    EXPECT_EQ(a.status, 0) << c.args[0];
    EXPECT_EQ(a.out.substr(0, a.out.find('\n')), c.firstLine) << c.args[0];
    EXPECT_EQ(a.err, "") << c.args[0];
  }
}

// Anything else gets the usage on stderr.
TEST(CommandLine, AnythingElseGetsUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  const Case cases[] = {
      {{"--colour"}, "quelmar: unknown option '--colour'"},
      {{"-x"}, "quelmar: unknown option '-x'"},
      {{"--help", "-v"}, "quelmar: unknown option '-v'"},
      {{"TSTHOST.MAC"}, "quelmar: unexpected argument 'TSTHOST.MAC'"},
      {{"-"}, "quelmar: unexpected argument '-'"},
  };
  for (const Case& c : cases) {
    const Answer a = answer(c.args);
    EXPECT_EQ(a.status, 1) << c.args.back();
    EXPECT_EQ(a.out, "") << c.args.back();
    EXPECT_EQ(a.err.substr(0, a.err.find('\n')), c.firstLine);
    EXPECT_NE(a.err.find("\nUsage: quelmar"), std::string::npos) << a.err;
  }
}

}  // namespace
