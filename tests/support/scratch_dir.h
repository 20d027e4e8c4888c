// A fresh folder under the system's temporary folder for one test, removed with everything in
// it; CurrentScratchDir is also the current directory while it lives.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& stem = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
  }
  // Tests leave read-only files and folders behind; they are made removable first (not through
  // a link, whose target may lie outside).
  ~ScratchDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (!it->is_symlink(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

class CurrentScratchDir : public ScratchDir {
 public:
  explicit CurrentScratchDir(const std::string& stem = "test")
      : ScratchDir(stem), old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
  }
  // The old directory comes back before the folder goes.
  ~CurrentScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }

 private:
  std::filesystem::path old_;
};

}  // namespace test_support
