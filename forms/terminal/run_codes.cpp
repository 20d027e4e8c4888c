// Runs and attribute changes in as few bytes as the terminal's description allows.
#include "run_codes.h"

namespace forms::term {

namespace {

bool isPlainAscii(const Glyph& glyph) {
  return !glyph.acs && glyph.text.size() == 1 && glyph.text[0] >= 0x20 && glyph.text[0] < 0x7F;
}

// The parameters of `text` when it is one whole SGR string (ESC [ digits and ; m).
bool sgrParameters(std::string_view text, std::string_view& parameters) {
  if (text.size() < 3 || text.substr(0, 2) != "\x1b[" || text.back() != 'm') return false;
  const std::string_view inside = text.substr(2, text.size() - 3);
  for (char c : inside)
    if ((c < '0' || c > '9') && c != ';') return false;
  parameters = inside;
  return true;
}

// Where the SGR string that ends `text` starts; npos when it does not end in one.
std::size_t trailingSgr(std::string_view text) {
  const std::size_t at = text.rfind("\x1b[");
  std::string_view parameters;
  if (at == std::string_view::npos || !sgrParameters(text.substr(at), parameters))
    return std::string_view::npos;
  return at;
}

}  // namespace

RunPlan planRun(const TerminalCodes& codes, const CellRun& run) {
  RunPlan best{RunWay::OneByOne, {}, run.count};
  std::size_t bestSize = run.glyph.text.size() * static_cast<std::size_t>(run.count);
  if (run.erasable && codes.erase && (codes.right || run.reachesLastColumn)) {
    std::string bytes = codes.erase(run.count);
    // past the end of the row the next write needs a move of its own anyway
    const std::size_t past = run.reachesLastColumn ? 0 : codes.right(run.count).size();
    if (!bytes.empty() && bytes.size() + past < bestSize) {
      bestSize = bytes.size() + past;
      best = {RunWay::Erase, std::move(bytes), run.count};
    }
  }
  const int repeatable = run.reachesLastColumn && codes.autoMargins ? run.count - 1 : run.count;
  if (codes.repeat && isPlainAscii(run.glyph) && repeatable >= 2) {
    std::string bytes = codes.repeat(run.glyph.text[0], repeatable);
    // what the cells left out of the repetition cost, written one by one
    const std::size_t rest = static_cast<std::size_t>(run.count - repeatable);
    if (!bytes.empty() && bytes.size() + rest < bestSize)
      best = {RunWay::Repeat, std::move(bytes), repeatable};
  }
  return best;
}

std::string joinedSgr(const std::vector<std::string>& pieces) {
  std::string out;
  for (const std::string& piece : pieces) {
    std::string_view added;
    const std::size_t tail = trailingSgr(out);
    if (tail == std::string::npos || !sgrParameters(piece, added) || added.empty()) {
      out += piece;
      continue;
    }
    std::string_view existing;
    sgrParameters(std::string_view(out).substr(tail), existing);
    // an empty SGR is a reset, the same as 0
    const std::string joined =
        "\x1b[" + std::string(existing.empty() ? "0" : existing) + ";" + std::string(added) + "m";
    out.replace(tail, std::string::npos, joined);
  }
  return out;
}

}  // namespace forms::term
