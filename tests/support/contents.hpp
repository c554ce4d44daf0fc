#pragma once

#include <filesystem>
#include <string>

namespace support {

// The whole of the file at `path`, byte for byte, or nothing when it can't be read.
std::string contents(const std::filesystem::path& path);

}  // namespace support
