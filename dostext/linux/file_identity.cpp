// File identities from stat.
#include "dostext/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

#include "dostext/errno_error.h"
#include "stat_identity.h"

namespace dostext {

FileIdentity identityFromStat(const struct ::stat& st) {
  FileIdentity id;
  id.exists = true;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::int64_t>(st.st_size);
  id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

FileIdentity identityOf(const std::string& path, const std::string& place) {
  struct ::stat st {};
  if (::stat(path.c_str(), &st) == 0) return identityFromStat(st);
  if (errno == ENOENT || errno == ENOTDIR) return {};
  throwErrno(errno, place);
}

}  // namespace dostext
