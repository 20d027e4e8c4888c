// The standard streams under DOS: INT 21h function 40h on handles 1 and 2, so that a batch
// file's "> OUT.TXT" takes standard output. Lines end in CR LF, as DOS text does; the console
// needs the CR to go back to the left edge.
#include "dos_calls.h"
#include "dos_text_ends.h"
#include "dostext/text_output.h"

namespace dostext {

Charset StandardStream::charset() const { return Charset::Cp437; }

std::optional<DosCode> StandardStream::send(std::string_view bytes) {
  const std::string text = dos::withDosLineEnds(bytes, lastSent_);
  try {
    dos::writeFile(handle_, text.data(), text.size(), place_);
  } catch (const DosError& error) {
    return error.code();
  }
  return std::nullopt;
}

}  // namespace dostext
