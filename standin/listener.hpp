#pragma once

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <string>

#include "util/fd.hpp"

namespace standin {

// The listening socket. Replaces a stale socket file (nobody accepting on it), refuses
// a live one or any other kind of file, and removes its own file when destroyed.
class Listener {
 public:
  // Fails with a message for a person: the path in use, too long, or the system's reason.
  static std::expected<Listener, std::string> open(const std::filesystem::path& path);

  Listener(Listener&& other) noexcept = default;
  Listener& operator=(Listener&&) = delete;
  ~Listener();

  int fd() const { return m_fd.get(); }

 private:
  Listener(util::Fd fd, std::filesystem::path path, dev_t device, ino_t inode);

  util::Fd m_fd;
  std::filesystem::path m_path;
  dev_t m_device;
  ino_t m_inode;
};

}  // namespace standin
