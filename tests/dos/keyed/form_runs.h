// Form1 driven on the headless backend with the same keys and clicks that KEYFEED gives
// QUELMAR.EXE in DOSBox: each stroke is a BIOS key and the event the terminal backend gives for
// it, or a mouse event, which KEYFEED gives as its mouse driver.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "forms/headless.h"
#include "headless_screen.h"
#include "keyfeed.h"
#include "program.h"

namespace dos::keyfeed {

struct Stroke {
  Key key;  // unused for a mouse event
  forms::Event event;
};

inline Stroke click(int col, int row) { return {Key{}, forms::Event::click(col, row)}; }
inline Stroke wheel(int col, int row, bool up) {
  return {Key{}, forms::Event::wheel(col, row, up)};
}

// The script item that gives `stroke` to the program in DOSBox.
inline void feed(Script& script, const Stroke& stroke) {
  const forms::Event& e = stroke.event;
  if (e.type != forms::EventType::Mouse)
    script.key(stroke.key);
  else if (e.mouse == forms::MouseAction::Press)
    script.click(e.col, e.row);
  else
    script.wheel(e.col, e.row, e.mouse == forms::MouseAction::WheelUp);
}

inline std::vector<Stroke> typed(std::string_view text) {
  std::vector<Stroke> strokes;
  for (const char c : text)
    strokes.push_back({keys::typed(static_cast<std::uint8_t>(c)),
                       forms::Event::character(static_cast<std::uint8_t>(c))});
  return strokes;
}

// Form1 on the headless backend in `station` after `strokes`: the screen it then waits with,
// and the exit status the program gives when the strokes ended it.
struct HeadlessRun {
  Screen screen;
  std::optional<int> status;
};

inline HeadlessRun headlessRunIn(const std::filesystem::path& station,
                                 const std::vector<Stroke>& strokes) {
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(station);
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
  if (app.ended()) run.status = exitStatusAfter(app, app.exitStatus());
  std::filesystem::current_path(back);
  run.screen = headlessScreen(backend);
  return run;
}

inline bool anyRowHas(const Screen& screen, const std::string& text) {
  for (int row = 0; row < Screen::kRows; ++row)
    if (screen.rowText(row).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace dos::keyfeed
