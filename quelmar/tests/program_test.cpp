// The program's start over a platform: an error that nobody catches gives the screen back
// before the runtime's line, so no prompt is left over the form.
#include <memory>
#include <stdexcept>

#include "form_fixture.h"
#include "program.h"

namespace {

class FailingScreen : public forms::HeadlessBackend {
 public:
  explicit FailingScreen(bool& restored) : restored_(restored) {}
  std::optional<forms::Event> nextEvent(int) override { throw std::logic_error("no keyboard"); }
  bool inputEnded() const override { return false; }
  void restore() override { restored_ = true; }

 private:
  bool& restored_;
};

class Program : public FormFixture {};

TEST_F(Program, UncaughtError) {
  writeFile("QUELMAR.CFG", defaultCfg());
  bool restored = false;
  Platform platform;
  platform.help = &quelmar::linuxHelp();
  platform.openScreen = [&restored]() -> std::unique_ptr<forms::Backend> {
    return std::make_unique<FailingScreen>(restored);
  };
  EXPECT_THROW(runQuelmar({}, platform), std::logic_error);
  EXPECT_TRUE(restored);
}

}  // namespace
