// The terminal's description from terminfo. This file and the backend's tty handling are the
// only places that know curses.
#include "description.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace forms::term::detail {

namespace {

// Delays for real hardware ("$<5>") mean nothing to a terminal emulator; the tty line pacing
// takes care of slow serial terminals.
std::string withoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end && *end != '>') ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// A string capability, empty when the terminal lacks it.
std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(value);
}

std::string expand(const std::string& format, long a, long b = 0) {
  const char* text = tiparm(format.c_str(), a, b);
  return text ? withoutPadding(text) : std::string();
}

bool flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

Description describeTerminal(const std::string& name, int fd) {
  int status = 0;
  if (setupterm(name.c_str(), fd, &status) != OK)
    throw std::runtime_error("unknown terminal type '" + name + "'");

  // The description stays loaded while any of the codes made from it may still be expanded.
  const std::shared_ptr<TERMINAL> loaded(cur_term, [](TERMINAL* t) { del_curterm(t); });
  Description d;
  const std::string cup = capability("cup");
  if (cup.empty()) throw std::runtime_error("terminal '" + name + "' cannot place the cursor");
  TerminalCodes& c = d.codes;
  c.cursorTo = [cup, loaded](int row, int col) { return expand(cup, row, col); };
  if (const std::string cuf = capability("cuf"); !cuf.empty())
    c.right = [cuf](int n) { return expand(cuf, n); };
  if (const std::string hpa = capability("hpa"); !hpa.empty())
    c.column = [hpa](int col) { return expand(hpa, col); };
  if (const std::string rep = capability("rep"); !rep.empty())
    c.repeat = [rep](char ch, int n) { return expand(rep, static_cast<unsigned char>(ch), n); };
  if (const std::string ech = capability("ech"); !ech.empty())
    c.erase = [ech](int n) { return expand(ech, n); };
  const std::string cr = capability("cr");
  c.carriageReturn = cr.empty() ? "\r" : cr;
  c.down = capability("cud1");
  c.resetAttributes = capability("sgr0");
  c.bold = capability("bold");
  c.reverse = capability("rev");
  c.underline = capability("smul");
  c.exitUnderline = capability("rmul");
  c.lineDrawing = capability("acsc");
  c.enterLineDrawing = capability("smacs");
  c.exitLineDrawing = capability("rmacs");
  d.enableLineDrawing = capability("enacs");
  c.hideCursor = capability("civis");
  c.showCursor = capability("cnorm");
  c.clearScreen = capability("clear");
  c.backColourErase = flag("bce");
  c.autoMargins = flag("am");
  c.lateWrap = flag("xenl");

  const std::string setaf = capability("setaf");
  const std::string setab = capability("setab");
  const int colours = tigetnum("colors");
  if (!setaf.empty() && !setab.empty() && colours >= 8) {
    c.foreground = [setaf](int colour) { return expand(setaf, colour); };
    if (colours >= 16) {
      d.depth = ColourDepth::Sixteen;
      c.background = [setab](int colour) { return expand(setab, colour); };
    } else {
      d.depth = ColourDepth::Eight;
      c.background = [setab](int colour) { return expand(setab, colour & 7); };
    }
  }
  // xterm's mouse reporting, only where the description has a mouse
  d.mouse = !capability("kmous").empty();
  d.enterFullScreen = capability("smcup");
  d.leaveFullScreen = capability("rmcup");
  d.beepCode = capability("bel");
  if (d.beepCode.empty()) d.beepCode.assign(1, '\a');
  d.size = {std::max(0, tigetnum("cols")), std::max(0, tigetnum("lines"))};
  return d;
}

}  // namespace forms::term::detail
