#include "host_rewrite.h"

#include "dostext/files.h"

namespace quelmar {

dostext::HostRewrite hostRewrite(const std::string& procedure, const std::string& hostName,
                                 const std::string& workName) {
  dostext::HostRewrite rewrite;
  rewrite.hostPath = dostext::resolveDosName(hostName);
  rewrite.workPath = dostext::resolveDosName(workName);
  rewrite.lockPlace = lockPlace(procedure, hostName);
  rewrite.replacePlace = procedure + ": replace " + hostName;
  rewrite.changedPlace = procedure + ": " + hostName + " changed by another program " +
                         std::to_string(dostext::kChangesBeforeGivingUp) + " times in a row";
  return rewrite;
}

std::string lockPlace(const std::string& procedure, const std::string& hostName) {
  return procedure + ": " + hostName + " in use by another writer";
}

}  // namespace quelmar
