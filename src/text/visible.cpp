#include "text/visible.hpp"

#include <cstddef>
#include <cstdint>

#include "util/utf8.hpp"
#include "util/word_scan.hpp"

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

// Whether the well-formed sequence of `length` bytes at `at` is a bidirectional control (the
// embeddings, overrides and pops U+202A to U+202E, the isolates U+2066 to U+2069, the marks
// U+200E, U+200F and U+061C) or a line or paragraph separator (U+2028, U+2029): each can make
// a terminal show the text beside it in another order or on another line. The joiners stay, as
// emoji and scripts need them. Told by their bytes: U+061C is D8 9C, U+200E to U+202E are
// E2 80 8E to E2 80 AE, U+2066 to U+2069 are E2 81 A6 to E2 81 A9.
[[gnu::always_inline]] inline bool reorders(std::string_view text, std::size_t at,
                                            std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 2) return byte(0) == 0xd8 && byte(1) == 0x9c;
  if (length != 3 || byte(0) != 0xe2) return false;
  const unsigned char last = byte(2);
  if (byte(1) == 0x80) return last == 0x8e || last == 0x8f || (last >= 0xa8 && last <= 0xae);
  return byte(1) == 0x81 && last >= 0xa6 && last <= 0xa9;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the bytes there are
// ill-formed. Two bytes, and three for any code point but those after E0 and ED (which bound
// the second byte), are told here, as they are most of what is not ASCII; the rest as util tells
// them.
[[gnu::always_inline]] inline std::size_t sequence_length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto continues = [&](std::size_t i) {
    return at + i < text.size() && (static_cast<unsigned char>(text[at + i]) & 0xc0) == 0x80;
  };
  if (lead >= 0xc2 && lead <= 0xdf) return continues(1) ? 2 : 0;
  if ((lead >= 0xe1 && lead <= 0xef) && lead != 0xed) return continues(1) && continues(2) ? 3 : 0;
  return util::utf8_sequence_length(text, at);
}

// Whether the code point at `at` (a whole one: `at` follows whole code points) is shown as it
// is, and its length in bytes. Always inlined: it runs for each byte that ends a run of plain
// text.
[[gnu::always_inline]] inline bool shown_as_is(std::string_view text, std::size_t at,
                                               std::size_t& length) {
  const auto byte = static_cast<unsigned char>(text[at]);
  length = 1;
  if (byte < 0x20) return kept_control(text, at);
  if (byte < 0x7f) return true;
  if (byte == 0x7f) return false;
  length = sequence_length(text, at);
  // A C1 control is the pair C2 80..C2 9F.
  return length != 0 && !(byte == 0xc2 && static_cast<unsigned char>(text[at + 1]) <= 0x9f) &&
         !reorders(text, at, length);
}

// The offset of the first code point that is not shown as it is, or the text's size.
std::size_t first_changed(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // A run of plain text, eight bytes at a time, up to the first byte that is not.
    while (at + 8 <= text.size()) {
      const std::size_t printable = util::ascii_prefix<'\x7f'>(text.data() + at);
      at += printable;
      if (printable != 8) break;
    }
    if (at == text.size()) break;
    if (text[at] == '\n') {  // every line ends in one: told before the rest
      ++at;
      continue;
    }
    std::size_t length = 0;
    if (!shown_as_is(text, at, length)) return at;
    at += length;
  }
  return at;
}

// The text made visible from `from` on, where the first change is.
std::string changed(std::string_view text, std::size_t from) {
  std::string out(text.substr(0, from));
  out.reserve(text.size() + text.size() / 8);
  std::size_t at = from;
  while (at < text.size()) {
    std::size_t length = 0;
    if (shown_as_is(text, at, length)) {
      out.append(text.substr(at, length));
    } else if (length <= 1 && static_cast<unsigned char>(text[at]) < 0x80) {
      append_picture(out, static_cast<unsigned char>(text[at]));
    } else {
      // An ill-formed byte, or a whole C1 control or reordering character.
      out += replacement;
      length = length == 0 ? 1 : length;
    }
    at += length;
  }
  return out;
}

}  // namespace

bool is_visible(std::string_view text) { return first_changed(text) == text.size(); }

std::string visible(std::string text) {
  // Text shown as it is, by far the most common case, is handed back without a copy.
  const std::size_t first = first_changed(text);
  if (first == text.size()) return text;
  return changed(text, first);
}

}  // namespace text
