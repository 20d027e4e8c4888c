// QUELMAR.EXE: the form on the DOS screen, through the BIOS keyboard, video and mouse.
#include <cstddef>
#include <memory>
#include <span>

#include "forms/dos/dos_backend.h"
#include "forms/dos/real_pc_bios.h"
#include "program.h"

int main(int argc, char** argv) {
  forms::dos::RealPcBios bios;
  const std::span<char* const> args(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  Platform platform;
  platform.openScreen = [&bios]() -> std::unique_ptr<forms::Backend> {
    return std::make_unique<forms::dos::DosBackend>(bios);
  };
  platform.help = &quelmar::dosHelp();
  return runQuelmar(args, platform);
}
