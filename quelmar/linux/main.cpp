// QUELMAR on Linux: the form on the terminal, in the user's locale.
#include <clocale>
#include <memory>
#include <span>

#include "forms/terminal/terminal_backend.h"
#include "program.h"

int main(int argc, char** argv) {
  const std::span<char* const> args(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  Platform platform;
  platform.openScreen = []() -> std::unique_ptr<forms::Backend> {
    std::setlocale(LC_ALL, "");
    // Numbers written into files must not follow the locale's decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    return std::make_unique<forms::TerminalBackend>();
  };
  platform.help = &quelmar::linuxHelp();
  return runQuelmar(args, platform);
}
