#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace files_test {

// The whole of the file at `path`, or nothing when it can't be read.
inline std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace files_test
