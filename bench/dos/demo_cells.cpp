// The video cells that the DOS backend writes for the forms demo: for its first frame, one
// typed character in the name box, one Tab. The demo runs on the DOS backend over the fake PC
// of the backend's tests, the same code that DEMO.EXE runs under DOS.
#include <cstdio>

#include "demo_form.h"
#include "fake_pc.h"
#include "forms/dos/dos_backend.h"

int main() {
  forms::dos::testing::FakePc pc;
  pc.state.mode = 3;
  forms::dos::DosBackend backend(pc);
  forms::Application app(backend);
  demo::DemoForm form(app);
  app.load(form);
  app.show(form);
  app.step(0);  // no key yet: the first frame
  const auto firstFrame = backend.cellsWritten();
  pc.keys.push_back({0x1E, 'a'});
  app.step(0);
  const auto afterTyped = backend.cellsWritten();
  pc.keys.push_back({0x0F, 0x09});
  app.step(0);
  const auto afterTab = backend.cellsWritten();
  std::printf("DEMO.EXE cells written: first frame %llu, a typed character %llu, a Tab %llu\n",
              static_cast<unsigned long long>(firstFrame),
              static_cast<unsigned long long>(afterTyped - firstFrame),
              static_cast<unsigned long long>(afterTab - afterTyped));
  return 0;
}
