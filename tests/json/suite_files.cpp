#include "suite_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/contents.hpp"

namespace json {

std::vector<SuiteFile> suite_files(std::string_view prefix) {
  const std::filesystem::path dir = std::filesystem::path(OLVEK_JSON_SUITE_DIR) / "test_parsing";
  std::vector<SuiteFile> files;
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    ADD_FAILURE() << "no JSON conformance files at " << dir;
    return files;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    files.push_back({name, support::contents(entry.path())});
  }
  return files;
}

}  // namespace json
