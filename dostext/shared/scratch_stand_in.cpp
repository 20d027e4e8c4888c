// The headers-only stand-in of a scratch folder, written through the line layer.
#include "scratch_stand_in.h"

#include "dostext/lines.h"
#include "hostfiles/host_file_rules.h"

namespace dostext::scratch {

bool isStandIn(const ScratchFile& file) { return file.noLines || !file.onlyHeadersOf.empty(); }

void writeStandIn(const std::string& source, const std::string& target, const ScratchFile& file,
                  const std::string& place) {
  LineReader in(source, place);
  LineWriter out(target, place);
  out.writeLine("");
  const std::string_view name = file.onlyHeadersOf;
  std::string_view line;
  while (!file.noLines) {
    if (!in.takePlainLines(name).empty()) continue;  // none of them a header of the name
    if (!in.nextView(line)) break;
    if (hostfiles::isHeaderOf(line, name)) out.writeLine(line);
  }
  in.close();
  out.close();
}

std::vector<ScratchFile> copiesOf(const std::vector<std::string>& dosNames) {
  std::vector<ScratchFile> files;
  for (const std::string& name : dosNames) files.push_back({name, {}});
  return files;
}

}  // namespace dostext::scratch
