// Transfer-list items and list-file reading.
#include "list_file.h"

#include <algorithm>

#include "dostext/lines.h"

namespace quelmar {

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

std::string folderPrefix(std::string_view typed) {
  std::string prefix(typed);
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/' && prefix.back() != ':')
    prefix += '\\';
  return prefix;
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
  try {
    for (std::size_t count = 0; reader.next(line, maxLineLength); ++count) {
      if (count == maxLines) throw ListLimitExceeded();
      take(std::move(line));
    }
  } catch (const dostext::LineTooLong&) {
    throw ListLimitExceeded();
  }
  reader.close();
}

}  // namespace quelmar
