// Transfer-list items and list-file reading.
#include "list_file.h"

#include <algorithm>

#include "dostext/lines.h"

namespace quelmar {

namespace {

// One line as the line reader reads it (up to the next CR; an LF right after it belongs to the
// line end; 0x1A and the physical end end the text), refused once it passes `maxLength`.
bool nextBoundedLine(dostext::LineReader& reader, std::size_t maxLength, std::string& line) {
  line.clear();
  if (reader.peekByte() < 0) return false;
  for (int byte = reader.getByte(); byte >= 0; byte = reader.getByte()) {
    if (byte == '\r') {
      if (reader.peekByte() == '\n') reader.getByte();
      return true;
    }
    if (line.size() == maxLength) throw ListLimitExceeded();
    line.push_back(static_cast<char>(byte));
  }
  return true;  // a last line without a line end
}

}  // namespace

std::string markedItem(std::string_view name) {
  std::string item = {kUploadMark, ' '};
  item += name;
  return item;
}

std::string unmarkedItem(std::string_view name) {
  std::string item = "  ";
  item += name;
  return item;
}

std::string_view itemName(std::string_view item) {
  // A view into the item even when empty: writers may copy from its data().
  return item.substr(std::min<std::size_t>(2, item.size()));
}

std::string toggledMark(std::string_view item) {
  std::string toggled(item);
  if (toggled.empty()) return toggled;
  if (toggled[0] == ' ')
    toggled[0] = kUploadMark;
  else if (toggled[0] == kUploadMark)
    toggled[0] = ' ';
  return toggled;
}

void readListFile(const std::string& path, std::size_t maxLines, std::size_t maxLineLength,
                  const std::function<void(std::string line)>& take, const std::string& place) {
  dostext::LineReader reader(path, place);
  std::string line;
  for (std::size_t count = 0; nextBoundedLine(reader, maxLineLength, line); ++count) {
    if (count == maxLines) throw ListLimitExceeded();
    take(std::move(line));
  }
  reader.close();
}

}  // namespace quelmar
