#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace driver {

// The text of a JSON string literal, quotes included. Control characters, '"' and '\' are
// escaped; everything else, non-ASCII included, is written as it is.
std::string quote(std::string_view text);

// A compact JSON object from members in the given order; each value is ready JSON text.
std::string obj(const std::vector<std::pair<std::string_view, std::string>>& members);

}  // namespace driver
