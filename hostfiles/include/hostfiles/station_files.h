// The names of the station's files, as TstHost, QUELMAR and OSPRIND know them; each program
// finds them in the current directory without regard to case. Freestanding (no library at
// all), for the 16-bit DOS build.
#pragma once

namespace hostfiles::station {

inline constexpr char kMacroFile[] = "TSTHOST.MAC";
inline constexpr char kCronFile[] = "TSTHOST.CRN";
// The work copies through which QUELMAR rewrites the two host files.
inline constexpr char kMacroWorkCopy[] = "TSTMAC.BAK";
inline constexpr char kCronWorkCopy[] = "TSTCRN.BAK";
// OSPRIND's work copy, for either host file.
inline constexpr char kRemovalWorkCopy[] = "File.Tmp";
// QUELMAR's settings and their work copy.
inline constexpr char kSettingsFile[] = "QUELMAR.CFG";
inline constexpr char kSettingsWorkCopy[] = "QUELMAR.BAK";
// The folder of the list files, as the prefix of their names: written as "work\", read as
// "WORK\" (one folder under DOS, and under the case-blind lookup elsewhere).
inline constexpr char kWorkFolder[] = "WORK\\";
inline constexpr char kWorkFolderWritten[] = "work\\";

}  // namespace hostfiles::station
