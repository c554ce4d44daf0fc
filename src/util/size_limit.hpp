#pragma once

#include <cstddef>

namespace util {

// The longest reply line taken from the app (its line feed not counted), and the longest text
// taken from stdin: past it, a reply or a text is refused rather than held.
inline constexpr std::size_t max_message_size = std::size_t{256} << 20;

}  // namespace util
