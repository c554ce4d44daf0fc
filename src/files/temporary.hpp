#pragma once

#include <sys/types.h>

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/folder.hpp"
#include "files/signal_cleanup.hpp"
#include "util/fd.hpp"

namespace files {

// A few hidden names beside the destination `name` for its temporary file: the file name, the
// process id and random digits, so that neither another process nor a planted entry holds them.
std::vector<std::string> temporary_names(std::string_view name);

// A file that becomes its destination with one rename. It is created exclusively, so no link
// planted at its name is followed, and removed when destroyed unless it was put in place. Its
// folder must stay open as long as it does.
class Temporary {
 public:
  // Creates the first of `names` that nothing holds in `folder`, with `mode` before the umask;
  // taken names are left as they are. With a `cleanup`, which must outlive it, a signal removes
  // the file too, from the moment it exists until it is put in place. Fails with the errno value
  // of the last attempt.
  static std::expected<Temporary, int> create(const Folder& folder,
                                              std::span<const std::string> names, mode_t mode,
                                              SignalCleanup* cleanup = nullptr);

  Temporary(Temporary&& other) noexcept;
  Temporary& operator=(Temporary&&) = delete;
  ~Temporary();

  // Each gives 0 or the errno value: writes all of `bytes`; sets exactly these permission bits,
  // the umask aside; flushes what was written to stable storage.
  [[nodiscard]] int write(std::string_view bytes);
  [[nodiscard]] int set_mode(mode_t mode);
  [[nodiscard]] int flush();

  // Puts the file at `name` in its folder, replacing whatever regular file, link or special
  // file stands there. Gives 0 or the errno value.
  [[nodiscard]] int replace(const std::string& name);

  // Puts the file at `name` only where nothing stands: gives EEXIST when something does, or
  // 0, or another errno value. Where the file system can't rename without replacing, a hard
  // link does it; where it has no hard links either, a fresh look right before the rename.
  [[nodiscard]] int place_new(const std::string& name);

  const std::string& name() const { return m_name; }

 private:
  Temporary(int folder, std::string name, int fd, SignalCleanup* cleanup)
      : m_folder(folder), m_name(std::move(name)), m_fd(fd), m_cleanup(cleanup) {}
  [[nodiscard]] int link_in_place(const std::string& name);
  // The file is gone from its temporary name: put in place, or removed.
  void gone();

  int m_folder;
  std::string m_name;
  util::Fd m_fd;
  SignalCleanup* m_cleanup;
  bool m_placed = false;
};

}  // namespace files
