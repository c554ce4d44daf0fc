#pragma once

#include <string>

namespace support {

// `text` as a terminal shows it, without the overstrike of bold ("X\bX") and underline
// ("_\bX") that man formats a page with (the Mac's man sends it to MANPAGER as it is, even into a
// pipe). Each backspace takes back the whole character before it, of however many bytes.
std::string without_overstrike(const std::string& text);

}  // namespace support
