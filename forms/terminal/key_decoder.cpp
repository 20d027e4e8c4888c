// The key decoder's state: bytes that begin a key but do not finish it yet, and when the last
// of them came. Esc is the only prefix that is also a key of its own, so it waits
// the Esc delay for a following byte before it counts as Esc.
#include "sequences.h"

namespace forms::term {

namespace {

using detail::kEsc;
using detail::Piece;
using detail::Scan;

Piece scanEscape(std::string_view bytes, const InputCharset& charset, bool settle);

// A complete key with the Esc that came before it: the Esc byte is taken too, and Alt is held.
Piece withEscBefore(Piece piece) {
  piece.length += 1;
  if (piece.result && !piece.result->refused)
    piece.result->event = detail::withAlt(piece.result->event);
  return piece;
}

// Bytes after "ESC [" or "ESC O" that never finish are dropped: taken for Alt + "[" or "O" and
// what follows, a sequence split by a slow link would become other keys.
Piece unfinished(std::string_view bytes, Piece piece, bool settle) {
  if (piece.scan == Scan::Invalid) return detail::complete(2 + piece.length);
  if (!settle) return detail::incomplete();
  return detail::complete(bytes.size());
}

Piece scanEscape(std::string_view bytes, const InputCharset& charset, bool settle) {
  if (bytes.size() == 1)
    return settle ? detail::complete(1, Event::key(Key::Escape)) : detail::incomplete();
  const char second = bytes[1];
  if (second == '[' || second == 'O') {
    Piece piece =
        second == '[' ? detail::scanCsi(bytes.substr(2)) : detail::scanSs3(bytes.substr(2));
    if (piece.scan != Scan::Complete) return unfinished(bytes, piece, settle);
    piece.length += 2;
    return piece;
  }
  if (second == kEsc) {
    // ESC ESC [ ... is the old form of Alt + a key sent as a sequence; ESC ESC alone is two Escs.
    if (bytes.size() == 2)
      return settle ? detail::complete(1, Event::key(Key::Escape)) : detail::incomplete();
    if (bytes[2] != '[' && bytes[2] != 'O') return detail::complete(1, Event::key(Key::Escape));
    Piece piece = scanEscape(bytes.substr(1), charset, settle);
    if (piece.scan != Scan::Complete) return piece;
    return withEscBefore(piece);
  }
  const Piece piece = detail::scanPlain(bytes.substr(1), charset, settle);
  if (piece.scan != Scan::Complete) return piece;
  return withEscBefore(piece);
}

Piece scanKey(std::string_view bytes, const InputCharset& charset, bool settle) {
  if (bytes[0] == kEsc) return scanEscape(bytes, charset, settle);
  return detail::scanPlain(bytes, charset, settle);
}

}  // namespace

long long escapeDelayFrom(const char* setting) {
  if (setting == nullptr || *setting == '\0') return KeyDecoder::kEscapeDelayMs;
  long long ms = 0;
  for (const char* c = setting; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return KeyDecoder::kEscapeDelayMs;
    ms = ms * 10 + (*c - '0');
    if (ms > KeyDecoder::kMaxEscapeDelayMs) return KeyDecoder::kMaxEscapeDelayMs;
  }
  return ms;
}

void KeyDecoder::decode(bool settle, std::vector<Decoded>& out) {
  while (!pending_.empty()) {
    const Piece piece = scanKey(pending_, charset_, settle);
    if (piece.scan == Scan::Incomplete) return;
    if (piece.result) out.push_back(*piece.result);
    pending_.erase(0, piece.length);
  }
}

std::vector<Decoded> KeyDecoder::feed(std::string_view bytes, long long nowMs) {
  std::vector<Decoded> out = expire(nowMs);
  if (bytes.empty()) return out;
  pending_.append(bytes);
  lastByteMs_ = nowMs;
  decode(false, out);
  return out;
}

std::vector<Decoded> KeyDecoder::expire(long long nowMs) {
  std::vector<Decoded> out;
  if (!pending_.empty() && nowMs >= lastByteMs_ + escapeDelayMs_) decode(true, out);
  return out;
}

std::optional<long long> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastByteMs_ + escapeDelayMs_;
}

std::vector<Decoded> KeyDecoder::flush() {
  std::vector<Decoded> out;
  decode(true, out);
  return out;
}

}  // namespace forms::term
