#include "support/overstrike.hpp"

namespace support {

std::string without_overstrike(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != '\b') {
      out += c;
      continue;
    }
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty()) out.pop_back();
  }
  return out;
}

}  // namespace support
