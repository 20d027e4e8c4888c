/*
 * Turns the marked items of a transfer list into one macro block, passed line by line to a sink.
 * The line texts come from hostfiles; the code here walks the positions from 1, skips unmarked
 * items and cuts out each file text.
 */
#include "list_block.h"

#include "list_file.h"

namespace quelmar {

using hostfiles::kLastNumberablePosition;
using hostfiles::writeClosingLines;
using hostfiles::writeItemLines;
using hostfiles::writeOpeningLines;

bool isMarkedItem(std::string_view item) { return !item.empty() && item.front() == kUploadMark; }

std::string_view itemFileText(std::string_view item) {
  const std::string_view name = itemName(item);
  const auto space = name.find(' ');
  return space == std::string_view::npos ? name : name.substr(0, space + 1);
}

void writeMacroBlock(const MacroSettings& settings, int itemCount, const ItemAt& itemAt,
                     const LineSink& sink) {
  sink(hostfiles::headerLine(settings));
  writeOpeningLines(settings, sink);
  for (int p = 1; p <= itemCount; ++p) {
    const std::string_view item = itemAt(p);
    if (!isMarkedItem(item)) continue;
    // p counts unmarked items too, so line numbers follow the place in the list, not the count of
    // uploads.
    writeItemLines(settings, p, itemFileText(item), p == itemCount, sink);
  }
  writeClosingLines(settings, sink);
}

int firstUnnumberablePosition(int itemCount, const ItemAt& itemAt) {
  for (int p = kLastNumberablePosition + 1; p <= itemCount; ++p)
    if (isMarkedItem(itemAt(p))) return p;
  return 0;
}

}  // namespace quelmar
