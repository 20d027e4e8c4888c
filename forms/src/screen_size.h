// The text screen the forms are laid out on; a larger terminal shows it in its top-left corner.
#pragma once

namespace forms {

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;

}  // namespace forms
