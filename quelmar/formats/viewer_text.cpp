// Reading and saving the viewer's text.
#include "viewer_text.h"

#include "dostext/file_identity.h"
#include "dostext/files.h"
#include "dostext/lines.h"

namespace quelmar {

namespace {
constexpr std::size_t kRoomForEdits = 64 * 1024;
}  // namespace

std::string readViewerText(const std::string& path, const std::string& place) {
  dostext::LineReader reader(path, place);
  std::string text;
  // Room for edits as well: a string that outgrows its room is moved whole, and for a moment
  // both copies are held.
  const dostext::FileIdentity opened = dostext::identityOf(path, place);
  if (opened.size > 0) text.reserve(static_cast<std::size_t>(opened.size) + kRoomForEdits);
  std::string_view line;
  for (bool first = true;; first = false) {
    // Whole CR LF lines of a DOS text come in a stretch as they lie, their line ends the
    // text's own but for the last one's; the others, and a Unix text, a line at a time.
    if (const std::string_view plain = first ? std::string_view{} : reader.takePlainLines();
        !plain.empty()) {
      text += "\r\n";
      text.append(plain.substr(0, plain.size() - 2));
      continue;
    }
    if (!reader.nextView(line)) break;
    if (!first) text += "\r\n";
    text += line;
  }
  reader.close();
  return text;
}

std::string viewerWorkCopyName(std::string_view hostName) {
  const auto dot = hostName.rfind('.');
  const std::string_view extension =
      dot == std::string_view::npos ? hostName : hostName.substr(dot + 1);
  std::string name = "TST";
  name += extension;
  name += ".BAK";
  return name;
}

bool saveViewerText(std::string_view text, const std::string& workCopy, const std::string& target,
                    const dostext::FileIdentity& expected, const std::string& place) {
  dostext::LineWriter writer(workCopy, place);
  writer.writeLine(text);
  writer.close(true);
  return dostext::replaceFileIfUnchanged(workCopy, target, expected, place);
}

}  // namespace quelmar
