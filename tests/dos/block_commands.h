// The commands of a macro block's closing "RUN" lines, as TstHost runs them when the block
// has done its work.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace dos {

// The text after " RUN " of each line of the block `:NAME` in `macroFile`, in order.
inline std::vector<std::string> blockRunCommands(const std::string& macroFile,
                                                 const std::string& name) {
  std::vector<std::string> commands;
  std::istringstream lines(macroFile);
  bool inBlock = false;
  for (std::string line; std::getline(lines, line, '\n');) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == ':') inBlock = line.rfind(":" + name + " ", 0) == 0;
    const std::size_t run = line.find(" RUN ");
    if (inBlock && run != std::string::npos) commands.push_back(line.substr(run + 5));
  }
  return commands;
}

}  // namespace dos
