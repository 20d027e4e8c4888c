// The macro block of the transfer list: the block's lines (hostfiles/macro_block.h) with the
// item lines of every marked item of the list, whose items are those of list_file.h.
#pragma once

#include <functional>
#include <string_view>

#include "hostfiles/macro_block.h"

namespace quelmar {

using hostfiles::LineSink;
using hostfiles::MacroSettings;

// Transfer-list items: marked for sending when the first character is "√" (0xFB); the file text
// is the item from its third character, cut just after its first space.
bool isMarkedItem(std::string_view item);
std::string_view itemFileText(std::string_view item);

// The items of the list by position, 1 for the first; the view lives until the next call.
using ItemAt = std::function<std::string_view(int position)>;

// The whole block: header, opening lines, the item lines of every marked item of the list of
// `itemCount` items, closing lines. Streams: one item in hand at a time.
void writeMacroBlock(const MacroSettings& settings, int itemCount, const ItemAt& itemAt,
                     const LineSink& sink);

// The first marked position above kLastNumberablePosition, or 0 when there is none.
int firstUnnumberablePosition(int itemCount, const ItemAt& itemAt);

}  // namespace quelmar
