#pragma once

#include <cstddef>
#include <string_view>

namespace standin {

// Whether the JSON text opens more than `limit` arrays and objects inside each other. A
// plain scan, so it runs before parsing and before any code that recurses over the result.
bool nests_deeper(std::string_view text, std::size_t limit);

}  // namespace standin
