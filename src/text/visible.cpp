#include "text/visible.hpp"

#include <cstddef>

#include "rpc/utf8.hpp"

namespace text {
namespace {

constexpr std::string_view replacement = "\xef\xbf\xbd";  // U+FFFD

// Appends the control picture of a C0 control or DEL: U+2400 plus its code (DEL's is U+2421).
void append_picture(std::string& out, unsigned char control) {
  const unsigned char low = control == 0x7f ? 0xa1 : static_cast<unsigned char>(0x80 + control);
  const char picture[] = {'\xe2', '\x90', static_cast<char>(low)};
  out.append(picture, sizeof picture);
}

// Whether the byte at `at` stays as it is: tab, line feed, a carriage return before a line feed.
bool kept_control(std::string_view text, std::size_t at) {
  const char c = text[at];
  return c == '\t' || c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

}  // namespace

std::string visible(std::string_view text) {
  // In well-formed UTF-8 each byte below 0x80 is a whole code point and a C1 control is the pair
  // C2 80..C2 9F, so one pass over the bytes sees code points, never parts of them.
  std::string lossy;
  if (!rpc::utf8_valid(text)) {
    lossy = rpc::utf8_lossy(text);
    text = lossy;
  }
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte != 0x7f && byte != 0xc2) continue;  // by far the most common case
    if (byte < 0x20 && kept_control(text, at)) continue;
    const bool c1 = byte == 0xc2;
    if (c1 && static_cast<unsigned char>(text[at + 1]) > 0x9f) continue;
    out.append(text.substr(done, at - done));
    if (c1) {
      out += replacement;
      ++at;
    } else {
      append_picture(out, byte);
    }
    done = at + 1;
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace text
