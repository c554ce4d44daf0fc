#pragma once

#include <string>
#include <string_view>

namespace util {

// `left` and `right` joined with one "/", none added when `left` already ends with one.
std::string join_path(std::string_view left, std::string_view right);

}  // namespace util
