// The buffering of the standard streams; the platform's send() writes the handle.
#include "dostext/text_output.h"

#include <utility>

namespace dostext {

namespace {
constexpr std::size_t kHeldBytes = 4096;
}

StandardStream::StandardStream(int handle, std::string place)
    : handle_(handle), place_(std::move(place)) {}

void StandardStream::write(std::string_view bytes) {
  if (failure_) return;
  held_.append(bytes);
  if (handle_ == kError || held_.size() >= kHeldBytes) sendHeld();
}

void StandardStream::sendHeld() {
  if (held_.empty()) return;
  failure_ = send(held_);
  lastSent_ = held_.back();
  held_.clear();
}

void StandardStream::flush() {
  if (!failure_) sendHeld();
  held_.clear();
  if (const std::optional<DosCode> failure = std::exchange(failure_, std::nullopt))
    throw DosError(*failure, place_);
}

}  // namespace dostext
