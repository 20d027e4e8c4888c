// A fixture for headless tests of Form1.
//
// Each test runs in a fresh temporary directory, which becomes the current directory (the
// station folder, where QUELMAR.CFG, TSTHOST.MAC, TSTHOST.CRN and work\ live); the previous
// current directory is restored and the temporary one removed afterwards.
//
// Typical use:
//
//   class CreateMacro : public FormFixture {};
//   TEST_F(CreateMacro, WritesTheBlock) {
//     writeFile("TSTHOST.MAC", ":OTHER 1\r\n1 DISC\r\n");
//     ASSERT_TRUE(loadForm());                    // default QUELMAR.CFG, Load, Show
//     form.List1.AddItem("\xFB FILE.ZIP");
//     call([&] { form.CmdCreate_Click(); });      // as the event loop runs it
//     EXPECT_EQ(readFile("TSTHOST.MAC"), "...");
//   }
//
// Keys go through the headless backend and the event loop: screen.type("abc"); screen.alt('S');
// pump(). Message boxes read their answers from the same script, so push the answer keys
// before the call that asks. A fatal error inside call() or pump() ends the program as it does
// for the operator: app.ended() becomes true, app.exitStatus() is 1 and the report is on the
// screen (screenText() holds all rows).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "form1.h"
#include "forms/application.h"
#include "forms/headless.h"
#include "scratch_dir.h"

// The 20 settings of QUELMAR.CFG: ten check-box values (in the file's line order:
// UnprotoCheck, ConnCheck, TxTimeCheck, FbbDosCheck, ErrCheck, RiconnCheck, PromptCheck,
// CrnCheck, MacCheck, PassTx) and ten texts (YappTime, Canale, Combo1, BBS, BBSPrompt,
// DOSPrompt, PPassWord, NomeMacro, Secondi, Ritardo).
struct CfgSettings {
  std::array<int, 10> values{};
  std::array<std::string, 10> texts{};
};

// Indexes into CfgSettings, named after the controls.
enum CfgLine : int {
  CfgUnprotoCheck,
  CfgConnCheck,
  CfgTxTimeCheck,
  CfgFbbDosCheck,
  CfgErrCheck,
  CfgRiconnCheck,
  CfgPromptCheck,
  CfgCrnCheck,
  CfgMacCheck,
  CfgPassTx,
};
enum CfgText : int {
  CfgYappTime,
  CfgCanale,
  CfgCombo1,
  CfgBBS,
  CfgBBSPrompt,
  CfgDOSPrompt,
  CfgPPassWord,
  CfgNomeMacro,
  CfgSecondi,
  CfgRitardo,
};

// The settings of defaultCfg(): prompt recognition on, every other box clear; BBS "IW0BBS",
// channel "1", command "YU", BBS prompt ">", DOS prompt "\>", password prompt "Password:",
// macro "AYAPP", response time "60", delay "20", no start time.
inline CfgSettings defaultSettings() {
  CfgSettings s;
  s.values[CfgPromptCheck] = 1;
  s.texts = {"", "1", "YU", "IW0BBS", ">", "\\>", "Password:", "AYAPP", "60", "20"};
  return s;
}

// QUELMAR.CFG as "&Save Config" writes it: number lines " <value> " and the texts, CR LF each.
inline std::string cfgBytes(const CfgSettings& s) {
  std::string out;
  for (int v : s.values) out.append(v < 0 ? "" : " ").append(std::to_string(v)).append(" \r\n");
  for (const auto& t : s.texts) out += t + "\r\n";
  return out;
}

inline std::string defaultCfg() { return cfgBytes(defaultSettings()); }

class FormFixture : public ::testing::Test {
 protected:
  // The temporary directory (also the current directory during the test).
  const std::filesystem::path& dir() const { return scratch_.path(); }

  // Writes `bytes` to `name` (relative to the test directory), creating parent folders.
  static void writeFile(const std::filesystem::path& name, std::string_view bytes) {
    if (name.has_parent_path()) std::filesystem::create_directories(name.parent_path());
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + name.string());
  }

  // The bytes of `name`; ADD_FAILURE and an empty text when it cannot be read.
  static std::string readFile(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      ADD_FAILURE() << "cannot read " << name;
      return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static bool fileExists(const std::filesystem::path& name) {
    return std::filesystem::exists(std::filesystem::symlink_status(name));
  }

  // Writes QUELMAR.CFG (the default one unless bytes are given), loads Form1 (its Load runs)
  // and, when Load succeeded, shows it. Returns whether Load succeeded.
  bool loadForm(std::string_view cfg = defaultCfg()) {
    writeFile("QUELMAR.CFG", cfg);
    return loadFormAsIs();
  }

  // Loads and shows Form1 with whatever the directory holds (no QUELMAR.CFG written).
  bool loadFormAsIs() {
    if (!app.load(form)) return false;
    app.show(form);
    return true;
  }

  // Runs an event procedure as the event loop does (fatal errors become the report).
  void call(const std::function<void()>& procedure) { app.dispatch(procedure); }

  // Runs the event loop over the scripted input until it is used up or the program ended.
  void pump() {
    while (!app.ended() && screen.pending() > 0) app.step(0);
    if (!app.ended()) app.render();
  }

  // Every row of the last screen, joined by '\n'.
  std::string screenText() const {
    std::string text;
    for (int r = 0; r < screen.screen().rows(); ++r) text += screen.row(r) + "\n";
    return text;
  }

  forms::HeadlessBackend screen;
  forms::Application app{screen};
  Form1 form{app};

 private:
  // Declared last: the form is made before the test's folder becomes current and destroyed
  // after it is gone.
  test_support::CurrentScratchDir scratch_{"quelmar-test"};
};
