// The terminal backend: raw tty modes, the alternate screen and mouse reporting on the way in,
// input read with poll() and decoded by the key decoder, frames sent by the frame writer.
#include "forms/terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <stdexcept>

#include "description.h"
#include "frame_writer.h"
#include "key_decoder.h"
#include "restore_guard.h"

namespace forms {

namespace {

// xterm's mouse reporting: button presses and the wheel (1000) in the SGR form (1006), which
// has no limit on the column.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

// What gives the terminal back: out of the line-drawing set, plain attributes, the cursor, and
// the screen as it was (a terminal without an alternate screen is cleared).
std::string leaveBytes(const term::detail::Description& d) {
  // CAN first: a signal may come in the middle of a control sequence of a frame.
  std::string leave = "\x18";
  if (d.mouse) leave += kMouseOff;
  leave += d.codes.exitLineDrawing + d.codes.resetAttributes + d.codes.showCursor;
  leave += d.leaveFullScreen.empty() ? d.codes.clearScreen : d.leaveFullScreen;
  return leave;
}

std::string enterBytes(const term::detail::Description& d) {
  std::string enter = d.enterFullScreen + d.enableLineDrawing;
  if (d.mouse) enter += kMouseOn;
  return enter;
}

long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string terminalName(const TerminalOptions& options) {
  if (!options.termName.empty()) return options.termName;
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0') throw std::runtime_error("TERM is not set");
  return name;
}

bool localeIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

term::InputCharset inputCharset(bool utf8) {
  term::InputCharset charset;
  charset.utf8 = utf8;
  if (!utf8)
    for (int byte = 0xA0; byte < 0x100; ++byte)
      if (const wint_t wide = std::btowc(byte); wide != WEOF) charset.highBytes[byte - 0x80] = wide;
  return charset;
}

// suspendKey: the terminal's suspend key (Ctrl+Z) stops the program, as in other full-screen
// programs; Ctrl+C and Ctrl+\ still come as keys.
termios rawModes(termios modes, bool suspendKey) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  if (suspendKey) {
    modes.c_lflag |= ISIG;
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  }
  modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

struct TerminalBackend::Impl {
  int in;
  int out;
  bool utf8;
  term::detail::Description description;
  term::KeyDecoder decoder;
  term::FrameWriter writer;
  termios original{};
  bool hasModes = false;
  bool handlesSignals;
  bool ended = false;
  bool restored = false;
  std::uint64_t written = 0;
  std::deque<Event> ready;

  Impl(const TerminalOptions& options, bool utf8, term::detail::Description d)
      : in(options.inputFd),
        out(options.outputFd),
        utf8(utf8),
        description(std::move(d)),
        decoder(inputCharset(utf8), term::escapeDelayFrom(std::getenv("ESCDELAY"))),
        writer(description.codes, description.depth, utf8),
        handlesSignals(options.installSignalHandlers) {}

  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(out, bytes.data(), bytes.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        if (errno == EAGAIN) {
          pollfd wait{out, POLLOUT, 0};
          ::poll(&wait, 1, 100);
        }
        continue;
      }
      if (n <= 0) return;  // the terminal has gone; the input side reports the end
      written += static_cast<std::uint64_t>(n);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void take(const std::vector<term::Decoded>& decoded, TerminalBackend& backend) {
    for (const auto& d : decoded) {
      if (d.refused)
        backend.beep();
      else
        ready.push_back(d.event);
    }
  }
};

TerminalBackend::TerminalBackend() : TerminalBackend(TerminalOptions{}) {}

TerminalBackend::TerminalBackend(const TerminalOptions& options) {
  // Checked before anything is sent: the control codes of a frame must not end up in a file.
  if (!::isatty(options.inputFd)) throw std::runtime_error("standard input is not a terminal");
  if (!::isatty(options.outputFd)) throw std::runtime_error("standard output is not a terminal");
  const bool utf8 = localeIsUtf8();
  impl_ = std::make_unique<Impl>(
      options, utf8, term::detail::describeTerminal(terminalName(options), options.outputFd));
  Impl& t = *impl_;
  t.hasModes = ::tcgetattr(t.in, &t.original) == 0;
  const auto& d = t.description;
  term::detail::Handover handover;
  handover.outFd = t.out;
  handover.inFd = t.in;
  handover.leave = leaveBytes(d);
  handover.enter = enterBytes(d);
  handover.original = t.original;
  handover.raw = rawModes(t.original, t.handlesSignals);
  handover.hasModes = t.hasModes;
  term::detail::armRestore(handover);
  if (t.handlesSignals) term::detail::installSignalHandlers();
  if (t.hasModes) ::tcsetattr(t.in, TCSADRAIN, &handover.raw);
  t.send(handover.enter);
  t.writer.invalidate();
}

TerminalBackend::~TerminalBackend() { restore(); }

Size TerminalBackend::size() const {
  winsize ws{};
  if ((::ioctl(impl_->out, TIOCGWINSZ, &ws) == 0 || ::ioctl(impl_->in, TIOCGWINSZ, &ws) == 0) &&
      ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row};
  const Size described = impl_->description.size;
  if (described.cols > 0 && described.rows > 0) return described;
  return {80, 25};
}

void TerminalBackend::present(const Grid& grid, const Cursor& cursor) {
  if (impl_->restored) return;
  impl_->send(impl_->writer.update(grid, cursor, size()));
}

std::optional<Event> TerminalBackend::nextEvent(int timeoutMs) {
  Impl& t = *impl_;
  const long long until = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  for (;;) {
    if (!t.ready.empty()) {
      const Event event = t.ready.front();
      t.ready.pop_front();
      return event;
    }
    if (t.ended) return std::nullopt;
    const long long now = nowMs();
    // the input is looked at once even when the time is up: a timeout of 0 takes what is there
    long long wait = until < 0 ? -1 : std::max(0LL, until - now);
    if (auto settle = t.decoder.deadline()) {
      const long long left = std::max(0LL, *settle - now);
      wait = wait < 0 ? left : std::min(wait, left);
    }
    pollfd fds[2] = {{t.in, POLLIN, 0}, {term::detail::resizeSignalFd(), POLLIN, 0}};
    const int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, static_cast<int>(wait));
    if (n < 0 && errno != EINTR) {
      t.ended = true;
      continue;
    }
    if (n > 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (::read(fds[1].fd, drain, sizeof drain) > 0) {
      }
      t.writer.invalidate();
      t.ready.push_back(Event::resize());
    }
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
      char buffer[4096];
      const ssize_t got = ::read(t.in, buffer, sizeof buffer);
      if (got > 0) {
        t.take(t.decoder.feed(std::string_view(buffer, static_cast<std::size_t>(got)), nowMs()),
               *this);
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        t.ended = true;
        t.take(t.decoder.flush(), *this);
      }
    }
    t.take(t.decoder.expire(nowMs()), *this);
    if (t.ready.empty() && until >= 0 && nowMs() >= until) return std::nullopt;
  }
}

bool TerminalBackend::inputEnded() const { return impl_->ended && impl_->ready.empty(); }

void TerminalBackend::beep() {
  if (!impl_->restored) impl_->send(impl_->description.beepCode);
}

void TerminalBackend::restore() {
  if (!impl_ || impl_->restored) return;
  impl_->restored = true;
  term::detail::restoreTerminal();
  if (impl_->handlesSignals) term::detail::uninstallSignalHandlers();
}

bool TerminalBackend::utf8() const { return impl_->utf8; }
term::ColourDepth TerminalBackend::colourDepth() const { return impl_->description.depth; }
std::uint64_t TerminalBackend::bytesWritten() const { return impl_->written; }
void TerminalBackend::repaint() { impl_->writer.invalidate(); }

}  // namespace forms
