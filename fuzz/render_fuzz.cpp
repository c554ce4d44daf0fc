// Renders arbitrary bytes as the result of every command, as the program does in text format:
// read as a value (null when unreadable), rendered and made visible. Rendering never fails, and
// what reaches the terminal is UTF-8 with no control that could drive it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "args/command.hpp"
#include "common.hpp"
#include "text/render.hpp"
#include "text/visible.hpp"
#include "util/utf8.hpp"

namespace {

using fuzz::check;

// No C0 control but tab, line feed and a carriage return before one; no DEL; no C1 control.
bool harmless(std::string_view shown) {
  for (std::size_t at = 0; at < shown.size(); ++at) {
    const auto byte = static_cast<unsigned char>(shown[at]);
    const bool crlf = byte == '\r' && at + 1 < shown.size() && shown[at + 1] == '\n';
    if (byte < 0x20 && byte != '\t' && byte != '\n' && !crlf) return false;
    if (byte == 0x7f) return false;
    if (byte == 0xc2 && at + 1 < shown.size() && static_cast<unsigned char>(shown[at + 1]) < 0xa0)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < args::command_count; ++i) {
    const std::string shown = text::render(static_cast<args::Command>(i), text);
    check(util::utf8_valid(shown) && harmless(shown) && text::visible(shown) == shown);
  }
  // Whatever the bytes, what is shown of them is harmless too.
  check(harmless(text::visible(std::string(text))));
  return 0;
}
