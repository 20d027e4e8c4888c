// DEMO.EXE: the forms demo under DOS, on the DOS backend.
//
//   DEMO [OUTPUT]
//
// At the end the texts and the check box's value are written to OUTPUT, as forms_demo writes
// them, so that a test can compare the two.
#include <cstdint>
#include <string>

#include "demo_form.h"
#include "dosrt/real_mode.h"
#include "forms/dos/dos_backend.h"
#include "forms/dos/real_pc_bios.h"

namespace {

// One DOS call on the transfer buffer: AH = `function`, DS:DX the buffer; false on carry.
bool dosCall(std::uint32_t function, dosrt::RealModeRegs& regs) {
  regs.eax = (function << 8) | (regs.eax & 0xFF);
  regs.ds = dosrt::transferBuffer().segment;
  dosrt::callRealModeInterrupt(0x21, regs);
  return !regs.carry();
}

// Writes `text` to a new file `path` (created, or emptied if it is there).
bool writeFile(const char* path, const std::string& text) {
  const dosrt::TransferBuffer buffer = dosrt::transferBuffer();
  std::size_t length = 0;
  while (path[length] != '\0' && length + 1 < buffer.size) {
    buffer.data[length] = static_cast<std::uint8_t>(path[length]);
    ++length;
  }
  buffer.data[length] = 0;
  dosrt::RealModeRegs create;
  if (!dosCall(0x3C, create)) return false;
  const std::uint32_t handle = create.eax & 0xFFFF;
  bool written = true;
  for (std::size_t done = 0; written && done < text.size();) {
    const std::size_t part = std::min(text.size() - done, buffer.size);
    for (std::size_t i = 0; i < part; ++i) buffer.data[i] = static_cast<std::uint8_t>(text[done + i]);
    dosrt::RealModeRegs write;
    write.ebx = handle;
    write.ecx = part;
    written = dosCall(0x40, write) && (write.eax & 0xFFFF) == part;
    done += part;
  }
  dosrt::RealModeRegs close;
  close.ebx = handle;
  return dosCall(0x3E, close) && written;
}

}  // namespace

int main(int argc, char** argv) {
  forms::dos::RealPcBios bios;
  forms::dos::DosBackend screen(bios);
  forms::Application app(screen);
  demo::DemoForm form(app);
  if (!app.load(form)) return 1;
  app.show(form);
  const int status = app.run();
  screen.restore();
  if (argc > 1 && !writeFile(argv[1], form.report())) return 1;
  return status;
}
