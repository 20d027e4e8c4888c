// The standard streams on Linux: write(2) on file descriptors 1 and 2.
#include <unistd.h>

#include <cerrno>

#include "dostext/errno_error.h"
#include "dostext/text_output.h"

namespace dostext {

Charset StandardStream::charset() const { return Charset::Utf8; }

std::optional<DosCode> StandardStream::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return dosCodeFromErrno(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

}  // namespace dostext
