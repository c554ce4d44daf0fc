#pragma once

#include <filesystem>

namespace support {

// A fresh folder below /tmp, removed with everything in it when the object goes.
// Short paths, so that socket paths inside it fit a socket address.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace support
