// The transfer-list item and the list file, as plain functions with no screen in them.
//
// An item is the mark ("\xFB" to upload, a space not to), a space, then the file name from the
// third character on. A list file holds one name per line, without marks.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelmar {

inline constexpr char kUploadMark = '\xFB';

// The list takes at most this many items, each of at most this many characters.
inline constexpr std::size_t kMaxListItems = 32767;
inline constexpr std::size_t kMaxItemLength = 32767;

std::string markedItem(std::string_view name);    // "\xFB " + name
std::string unmarkedItem(std::string_view name);  // "  " + name
// The file name: the item from its third character on; empty for a shorter item.
std::string_view itemName(std::string_view item);
// The folder typed for Load File as it goes in front of each name: C:\UPLOAD, a folder without
// its closing backslash, gets one; an empty text, or one that already ends in a separator (a
// backslash, a slash) or in a drive's colon, is kept as it is.
std::string folderPrefix(std::string_view typed);
// The item with its mark flipped: a space becomes the mark and the mark a space. An item that
// begins with neither comes back unchanged.
std::string toggledMark(std::string_view item);

// A list file that the list cannot take: more lines, or longer ones, than there is room for.
class ListLimitExceeded : public std::length_error {
 public:
  ListLimitExceeded() : std::length_error("the list cannot take the list file") {}
};

// Reads the list file at `path` (a Linux path) line by line and hands each line to `take` as
// soon as it is read, so that the lines before a failure have been taken. More than
// `maxLines` lines, or a line of more than `maxLineLength` characters, throws
// ListLimitExceeded; a line is never held longer than that in memory. File errors are
// dostext::DosErrors with `place`.
void readListFile(const std::string& path, std::size_t maxLines, std::size_t maxLineLength,
                  const std::function<void(std::string line)>& take, const std::string& place);

}  // namespace quelmar
