// The text screen the forms are laid out on; a larger terminal shows it in its top-left corner.
#pragma once

namespace forms {

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;
// A terminal one row short still shows every control: only the bottom row of a full-screen
// form's frame is left out.
inline constexpr int kMinScreenRows = 24;

}  // namespace forms
