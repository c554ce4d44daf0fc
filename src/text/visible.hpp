#pragma once

#include <string>
#include <string_view>

namespace text {

// `text` with every control character that could drive a terminal made visible: each C0 control
// as its control picture (ESC as U+241B), except tab, line feed and a carriage return directly
// before a line feed; DEL as U+2421; each C1 control, each bidirectional control (U+202A to
// U+202E, U+2066 to U+2069, U+200E, U+200F, U+061C), the line and paragraph separators U+2028
// and U+2029, and each byte of an ill-formed UTF-8 sequence, as U+FFFD. Everything else is kept
// as it is. Never fails.
std::string visible(std::string text);

// Whether `text` is visible already: visible() gives it back as it is.
bool is_visible(std::string_view text);

}  // namespace text
