// A file's identity under DOS: the size and the date and time of its directory entry.
#include "dostext/file_identity.h"

#include "dos_directory.h"

namespace dostext {

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// DOS's packed local date and time, taken as if it were UTC, in nanoseconds since 1970.
std::int64_t nanoseconds(std::uint16_t date, std::uint16_t time) {
  const std::int64_t days = daysFromCivil(1980 + (date >> 9), (date >> 5) & 15, date & 31);
  const std::int64_t seconds = (time >> 11) * 3600 + ((time >> 5) & 63) * 60 + (time & 31) * 2;
  return (days * 86400 + seconds) * 1000000000;
}

}  // namespace

FileIdentity identityOf(const std::string& path, const std::string& place) {
  dos::DirectoryEntry entry;
  if (!dos::findFirst(path, entry, place)) return {};
  FileIdentity id;
  id.exists = true;
  id.size = entry.size;
  id.modifiedNs = nanoseconds(entry.date, entry.time);
  return id;
}

}  // namespace dostext
