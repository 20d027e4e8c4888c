// A writer that takes no lock, as TstHost, an editor or the DOS side of a share is: it
// replaces a file by renaming a prepared copy over it. To hit the moment that matters, it
// does so while one of our writers is reading: each version goes into place at the first read
// of the file after the file was opened anew, so a writer that starts over from version k
// meets version k + 1 while it reads.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fault_support.h"

namespace faults {

// It runs as a child process, so that the test process never forks while it has a second
// thread (a child forked then may hang on a lock the other thread held).
class ForeignWriter {
 public:
  ForeignWriter(const fs::path& dir, std::string name, std::vector<std::string> versions)
      : dir_(dir), name_(std::move(name)), versions_(std::move(versions)) {
    for (std::size_t i = 0; i < versions_.size(); ++i)
      writeBytes(prepared(i), versions_[i]);  // ready before anyone reads
    // Watching starts before the constructor returns, so no read of our writer is missed.
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0 || ::inotify_add_watch(inotify_, dir_.c_str(), IN_OPEN | IN_ACCESS) < 0)
      throw std::runtime_error("inotify");
    int stop[2];
    if (::pipe2(stop, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(stop[1]);
      stop_ = stop[0];
      _exit(run());
    }
    ::close(stop[0]);
    stop_ = stop[1];
    ::close(inotify_);
  }
  ~ForeignWriter() { stop(); }
  ForeignWriter(const ForeignWriter&) = delete;
  ForeignWriter& operator=(const ForeignWriter&) = delete;

  // Stops waiting; returns how many versions were put in place.
  int stop() {
    if (pid_ > 0) {
      ::close(stop_);
      written_ = waitFor(pid_).exitCode;
      pid_ = -1;
    }
    return written_;
  }

 private:
  fs::path prepared(std::size_t i) const { return dir_ / (".foreign" + std::to_string(i)); }

  // Waits for the event `mask` on the watched file; false when told to stop.
  bool await(std::uint32_t mask) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      while (pending_.empty()) {
        pollfd p[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(p, 2, -1) <= 0) continue;
        if (p[1].revents != 0) return false;  // the test closed its end
        const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
          if (event->len > 0 && name_ == event->name) pending_.push_back(event->mask);
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      const std::uint32_t got = pending_.front();
      pending_.erase(pending_.begin());
      if (got & mask) return true;
    }
  }

  // In the child: the number of versions put in place, its exit code.
  int run() {
    int written = 0;
    for (std::size_t i = 0; i < versions_.size(); ++i) {
      if (!await(IN_OPEN) || !await(IN_ACCESS)) break;
      fs::rename(prepared(i), dir_ / name_);
      ++written;
    }
    return written;
  }

  fs::path dir_;
  std::string name_;
  std::vector<std::string> versions_;
  int inotify_ = -1;
  int stop_ = -1;
  pid_t pid_ = -1;
  int written_ = 0;
  std::vector<std::uint32_t> pending_;
};

}  // namespace faults
