// A writer that takes no lock, as TstHost, an editor or the DOS side of a share is: it
// replaces a file by renaming a prepared copy over it. To hit the moment that matters, it
// does so while one of our writers is reading: each version goes into place at the first read
// of the file after the file was opened anew, so a writer that starts over from version k
// meets version k + 1 while it reads.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"

namespace faults {

class ForeignWriter {
 public:
  ForeignWriter(const fs::path& dir, std::string name, std::vector<std::string> versions)
      : dir_(dir), name_(std::move(name)), versions_(std::move(versions)) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0 || ::inotify_add_watch(inotify_, dir_.c_str(), IN_OPEN | IN_ACCESS) < 0)
      throw std::runtime_error("inotify");
    for (std::size_t i = 0; i < versions_.size(); ++i)
      writeBytes(prepared(i), versions_[i]);  // ready before anyone reads
    thread_ = std::thread([this] { run(); });
  }
  ~ForeignWriter() {
    stop();
    ::close(inotify_);
  }
  ForeignWriter(const ForeignWriter&) = delete;
  ForeignWriter& operator=(const ForeignWriter&) = delete;

  // Stops waiting; returns how many versions were put in place.
  int stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    return written_;
  }

 private:
  fs::path prepared(std::size_t i) const { return dir_ / (".foreign" + std::to_string(i)); }

  // Waits for the event `mask` on the watched file; false when told to stop.
  bool await(std::uint32_t mask) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      while (pending_.empty()) {
        if (stopping_) return false;
        pollfd p{inotify_, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0) continue;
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

  void run() {
    for (std::size_t i = 0; i < versions_.size(); ++i) {
      if (!await(IN_OPEN) || !await(IN_ACCESS)) return;
      fs::rename(prepared(i), dir_ / name_);
      ++written_;
    }
  }

  fs::path dir_;
  std::string name_;
  std::vector<std::string> versions_;
  int inotify_ = -1;
  std::vector<std::uint32_t> pending_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> written_{0};
  std::thread thread_;
};

}  // namespace faults
