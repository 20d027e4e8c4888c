// The number that a failed delete (INT 21h 41h) is reported with, one rule for QUELMAR.EXE and
// OSPRIND.COM. Freestanding, for the 16-bit DOS build too.
#pragma once

namespace dostext {

inline constexpr int kDeleteFileNotFound = 2;
inline constexpr int kDeleteAccessDenied = 5;

// DOS refuses to delete a file that it keeps (read-only) with 5. DOSBox answers 2, "file not
// found", whenever the folder that it maps refuses the deletion, and the file stays: a "not
// found" for a file that is still there is the refusal, 5. `stillThere()` is asked only after
// a 2, so that a file really gone is still 2.
template <class StillThere>
constexpr int deleteErrorNumber(int answered, StillThere stillThere) {
  return answered == kDeleteFileNotFound && stillThere() ? kDeleteAccessDenied : answered;
}

}  // namespace dostext
