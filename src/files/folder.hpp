#pragma once

#include <expected>
#include <string>

#include "util/fd.hpp"

namespace files {

// An open folder. The folders below it are opened through its descriptor and never through a
// symbolic link, so once it is open nobody can swap a folder on the way for a link elsewhere.
class Folder {
 public:
  // Opens the folder at `path`, following symbolic links on the way. Gives the errno value on
  // failure (ENOTDIR when it isn't a folder).
  static std::expected<Folder, int> open(const std::string& path);

  // Opens the folder `name` inside this one without following a link. Fails with ELOOP or
  // ENOTDIR (systems differ) for a symbolic link, ENOTDIR for anything else that isn't a
  // folder, or another errno value.
  std::expected<Folder, int> open_child(const std::string& name) const;

  // Creates the folder `name` inside this one, with mode 0777 less the umask, so that the user's
  // umask alone decides who may add to it. Gives 0 or the errno value (EEXIST when something
  // stands there).
  [[nodiscard]] int make_child(const std::string& name) const;

  // Flushes this folder's entries to stable storage. Gives 0 or the errno value; a file system
  // that can't flush a folder (EINVAL) has nothing more to do.
  [[nodiscard]] int flush() const;

  int fd() const { return m_fd.get(); }

 private:
  explicit Folder(int fd) : m_fd(fd) {}

  util::Fd m_fd;
};

}  // namespace files
