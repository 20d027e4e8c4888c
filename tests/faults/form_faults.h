// The headless Form1 fixture with what the fault tests add: the station folder on a small
// file system of its own, "Create &Macro" in a child process, and the check of QUELMAR's fatal
// error report.
#pragma once

#include <memory>
#include <string>

#include "fault_support.h"
#include "form_fixture.h"

class FaultForm : public FormFixture {
 protected:
  ~FaultForm() override { leaveSmallDisk(); }

  // Mounts a tmpfs of `bytes` on the folder "station" of the test directory and makes it the
  // current directory. False (and nothing changed) when the system refuses the mount.
  bool stationOnSmallDisk(std::size_t bytes) {
    disk_ = std::make_unique<faults::SmallDisk>(dir() / "station", bytes);
    if (!disk_->mounted()) {
      disk_.reset();
      return false;
    }
    std::filesystem::current_path(dir() / "station");
    return true;
  }
  faults::SmallDisk& disk() { return *disk_; }

  // Forks a child that runs "Create &Macro" to its end; 0 when it ran through without a fatal
  // error and with every scripted answer used.
  pid_t startCreate() {
    const pid_t pid = ::fork();
    if (pid == 0) {
      try {
        call([&] { form.CmdCreate_Click(); });
      } catch (...) {
        _exit(4);
      }
      _exit(app.ended() ? 2 : screen.pending() == 0 ? 0 : 3);
    }
    return pid;
  }

  void leaveSmallDisk() {
    if (!disk_) return;
    std::error_code ec;
    std::filesystem::current_path(dir(), ec);
    disk_.reset();
  }

  // The program ended with the fatal report showing `message`.
  ::testing::AssertionResult endedWith(const std::string& message) {
    if (!app.ended()) return ::testing::AssertionFailure() << "the program goes on";
    if (app.exitStatus() != 1)
      return ::testing::AssertionFailure() << "exit status " << app.exitStatus();
    const std::string shown = screenText();
    if (shown.rfind(message, 0) != 0)
      return ::testing::AssertionFailure() << "the report is not \"" << message << "\":\n" << shown;
    if (shown.find("Press any key to return to system") == std::string::npos)
      return ::testing::AssertionFailure() << "no closing line:\n" << shown;
    return ::testing::AssertionSuccess();
  }

 private:
  std::unique_ptr<faults::SmallDisk> disk_;
};
