// The text that the host-file viewer shows and saves, as plain functions with no screen in them.
//
// The viewer holds a host file as its lines joined by CR LF, the line break that the
// multi-line text box inserts itself. A file of CR LF lines therefore comes back byte for byte
// when it is saved without edits, and the host never gets lone-CR line ends from the viewer.
#pragma once

#include <string>
#include <string_view>

#include "dostext/file_identity.h"

namespace quelmar {

// The lines of the file at `path` (a Linux path) joined by CR LF, with nothing before the
// first line or after the last. An empty file gives an empty text. File errors are
// dostext::DosErrors with `place`.
std::string readViewerText(const std::string& path, const std::string& place);

// The work copy through which the viewer saves a host file: "TSTHOST.MAC" -> "TSTMAC.BAK",
// "TSTHOST.CRN" -> "TSTCRN.BAK", the same work copies that macro creation uses.
std::string viewerWorkCopyName(std::string_view hostName);

// Saves `text` followed by CR LF as the file `target`: the bytes are written to `workCopy`,
// flushed and fsync'd, and the work copy then replaces the target in one atomic step, so a
// failed write leaves the target as it was. Both are Linux paths. DosErrors carry `place`.
// Only while the target still has the identity `expected`: false, and the target left as it
// is, when another program changed it.
bool saveViewerText(std::string_view text, const std::string& workCopy, const std::string& target,
                    const dostext::FileIdentity& expected, const std::string& place);

}  // namespace quelmar
