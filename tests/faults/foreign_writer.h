// A writer that takes no lock, as TstHost, an editor or the DOS side of a share is: it
// replaces a file by renaming a prepared copy over it. To hit the moment that matters, it
// does so while one of our writers is reading, and in step with it: the first read of the
// version that holds the name waits in the kernel (a fanotify permission event) until the
// next version has taken the name. A writer that starts over from version k thus meets
// version k + 1 while it reads, every time, however the machine schedules the two.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fault_support.h"

namespace faults {

// It runs as a child process: the reads it holds may be the test process's own, and the
// test process never forks while it has a second thread (a child forked then may hang on a
// lock the other thread held).
class ForeignWriter {
 public:
  ForeignWriter(const fs::path& dir, std::string name, std::vector<std::string> versions)
      : dir_(dir), name_(std::move(name)), versions_(std::move(versions)) {
    for (std::size_t i = 0; i < versions_.size(); ++i)
      writeBytes(prepared(i), versions_[i]);  // ready before anyone reads
    // Watching starts before the constructor returns, so no read of our writer is missed.
    fanotify_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    if (fanotify_ < 0) return;  // permission events need CAP_SYS_ADMIN
    if (!watchHolders()) {
      ::close(fanotify_);
      return;
    }
    watching_ = true;
    int stop[2];
    if (::pipe2(stop, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(stop[1]);
      stop_ = stop[0];
      _exit(runChild());
    }
    ::close(stop[0]);
    stop_ = stop[1];
    ::close(fanotify_);
  }
  ~ForeignWriter() { stop(); }
  ForeignWriter(const ForeignWriter&) = delete;
  ForeignWriter& operator=(const ForeignWriter&) = delete;

  // False when the system refuses the watch: nothing will be renamed.
  bool watching() const { return watching_; }

  // Stops waiting; returns how many versions were put in place (kFailed when a rename or
  // the watch failed in the child).
  int stop() {
    if (pid_ > 0) {
      ::close(stop_);
      written_ = waitFor(pid_).exitCode;
      pid_ = -1;
    }
    return written_;
  }

  static constexpr int kFailed = 99;

 private:
  fs::path prepared(std::size_t i) const { return dir_ / (".foreign" + std::to_string(i)); }

  // The file that holds the name now and each version but the last: the first read of
  // holder k puts version k in place.
  bool watchHolders() {
    const fs::path target = dir_ / name_;
    for (std::size_t k = 0; k < versions_.size(); ++k) {
      const fs::path holder = k == 0 ? target : prepared(k - 1);
      struct ::stat st {};
      if (::stat(holder.c_str(), &st) != 0) throw std::runtime_error("stat " + holder.string());
      holders_.push_back(st.st_ino);
      if (::fanotify_mark(fanotify_, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, holder.c_str()) != 0)
        return false;  // a kernel without permission events
    }
    return true;
  }

  // In the child: the number of versions put in place, its exit code. Nothing may escape
  // it, or the child would go on running the test suite as a second copy.
  int runChild() noexcept {
    try {
      return run();
    } catch (...) {
      return kFailed;
    }
  }

  int run() {
    alignas(fanotify_event_metadata) char buffer[4096];
    int written = 0;
    while (written < static_cast<int>(versions_.size())) {
      pollfd p[2] = {{fanotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
      // A bound well inside the test's own: the test process has ended or lost its way.
      const int ready = ::poll(p, 2, 120 * 1000);
      if (ready == 0) return kFailed;
      if (ready < 0) continue;
      if (p[1].revents != 0) break;  // the test closed its end
      const ssize_t n = ::read(fanotify_, buffer, sizeof buffer);
      if (n <= 0) continue;
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (ssize_t left = n; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
        if (event->fd < 0) continue;
        if (!answer(*event, written)) return kFailed;
      }
    }
    // Leaving frees the watch: reads still waiting, and any later ones, go on.
    return written;
  }

  // Renames the next version into place when this is a read of the version holding the
  // name, then lets the read go on.
  bool answer(const fanotify_event_metadata& event, int& written) {
    struct ::stat st {};
    bool ok = ::fstat(event.fd, &st) == 0;
    const auto next = static_cast<std::size_t>(written);
    if (ok && next < versions_.size() && st.st_ino == holders_[next]) {
      ok = ::rename(prepared(next).c_str(), (dir_ / name_).c_str()) == 0;
      if (ok) ++written;
    }
    const fanotify_response response{event.fd, FAN_ALLOW};
    ok = ::write(fanotify_, &response, sizeof response) == sizeof response && ok;
    ::close(event.fd);
    return ok;
  }

  fs::path dir_;
  std::string name_;
  std::vector<std::string> versions_;
  std::vector<ino_t> holders_;
  int fanotify_ = -1;
  int stop_ = -1;
  pid_t pid_ = -1;
  bool watching_ = false;
  int written_ = 0;
};

}  // namespace faults
