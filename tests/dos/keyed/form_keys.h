// Form1 driven by the same keys on both platforms: each stroke as KEYFEED.COM gives it to
// QUELMAR.EXE and as the terminal backend gives it to the Linux program, Form1 run headless
// over such strokes, and station folders copied from station/ for the two of them.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "forms/headless.h"
#include "headless_screen.h"
#include "keyfeed.h"

namespace dos::keyfeed {

// A key for KEYFEED and the event the terminal backend gives for it.
struct Stroke {
  Key key;
  forms::Event event;
};

inline std::vector<Stroke> typed(std::string_view text) {
  std::vector<Stroke> strokes;
  for (const char c : text)
    strokes.push_back({keys::typed(static_cast<std::uint8_t>(c)),
                       forms::Event::character(static_cast<std::uint8_t>(c))});
  return strokes;
}

// Form1 on the headless backend in `station` after `strokes`: the screen it then waits with,
// and the exit status when the strokes ended it.
struct HeadlessRun {
  Screen screen;
  std::optional<int> status;
};

inline HeadlessRun headlessRunIn(const fs::path& station, const std::vector<Stroke>& strokes) {
  const fs::path back = fs::current_path();
  fs::current_path(station);
  forms::HeadlessBackend backend;
  forms::Application app(backend);
  Form1 form(app);
  for (const Stroke& stroke : strokes) backend.push(stroke.event);
  HeadlessRun run;
  try {
    if (app.load(form)) {
      app.show(form);
      app.run();
    }
  } catch (const forms::InputEnded&) {  // a box waits for a key
  }
  if (app.ended()) run.status = app.exitStatus();
  fs::current_path(back);
  run.screen = headlessScreen(backend);
  return run;
}

inline bool anyRowHas(const Screen& screen, const std::string& text) {
  for (int row = 0; row < Screen::kRows; ++row)
    if (screen.rowText(row).find(text) != std::string::npos) return true;
  return false;
}

// A station folder `name` below `drive`: station/ as shipped, less the files named.
inline fs::path copyStation(const fs::path& drive, const std::string& name,
                            std::initializer_list<const char*> without = {}) {
  const fs::path folder = drive / name;
  fs::copy(STATION_DIR, folder, fs::copy_options::recursive);
  for (const char* file : without) fs::remove(folder / file);
  return folder;
}

}  // namespace dos::keyfeed
