// The fast scanner's oracle. The grammar it models doesn't change: no edit when the fast one does.
#include "reference/json_scan.hpp"

#include <algorithm>
#include <string>

#include "util/utf8.hpp"

namespace reference {
namespace {

// What the scanner expects at the current position.
enum class Expect { value, key, after_value };

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of one hexadecimal digit, or -1.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_utf8(std::string& out, char32_t cp) {
  const auto byte = [&](char32_t b) { out.push_back(static_cast<char>(b)); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xc0 | (cp >> 6));
    byte(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    byte(0xe0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3f));
    byte(0x80 | (cp & 0x3f));
  } else {
    byte(0xf0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3f));
    byte(0x80 | ((cp >> 6) & 0x3f));
    byte(0x80 | (cp & 0x3f));
  }
}

// A pushdown automaton over the text: the stack of open containers is the only state that grows
// with depth, one bit per level (object or array), so no input can exhaust the call stack.
class Scanner {
 public:
  Scanner(std::string_view text, const json::ScanNotes& notes) : m_text(text), m_notes(notes) {}

  std::optional<std::size_t> run() {
    skip_space();
    if (m_notes.members != nullptr && peek() != '{') return std::nullopt;
    Expect expect = Expect::value;
    while (true) {
      bool ok = false;
      switch (expect) {
        case Expect::value: ok = value(expect); break;
        case Expect::key: ok = key(expect); break;
        case Expect::after_value:
          if (m_open.empty()) {
            skip_space();
            if (m_at != m_text.size()) return std::nullopt;
            return m_depth;
          }
          ok = after_value(expect);
          break;
      }
      if (!ok) return std::nullopt;
    }
  }

 private:
  // The byte at the current position; NUL past the end, which no rule accepts there.
  char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

  void skip_space() {
    while (m_at < m_text.size() && is_space(m_text[m_at])) ++m_at;
  }

  // Whether the members of the top-level object are wanted and we are directly inside it.
  bool at_member_level() const { return m_notes.members != nullptr && m_open.size() == 1; }

  // One value: a whole scalar, or the opening of a container.
  bool value(Expect& next) {
    next = Expect::after_value;
    switch (peek()) {
      case '{': return open(true, '}', Expect::key, next);
      case '[': return open(false, ']', Expect::value, next);
      case '"': return string(nullptr);
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default: return number();
    }
  }

  bool open(bool is_object, char closer, Expect first, Expect& next) {
    ++m_at;
    m_open.push_back(is_object);
    m_depth = std::max(m_depth, m_open.size());
    skip_space();
    if (peek() == closer) {
      ++m_at;
      m_open.pop_back();
      next = Expect::after_value;
    } else {
      next = first;
    }
    return true;
  }

  // A member's key and its colon; the key is unescaped when the member is to be recorded.
  bool key(Expect& next) {
    if (peek() != '"') return false;
    // Keys of nested objects must leave the top-level member's key and start alone.
    const bool record = at_member_level();
    if (record) m_key.clear();
    if (!string(record ? &m_key : nullptr)) return false;
    skip_space();
    if (peek() != ':') return false;
    ++m_at;
    skip_space();
    if (record) m_value_start = m_at;
    next = Expect::value;
    return true;
  }

  // After a complete value: records it when it is a top-level member, then takes the comma or
  // the closing bracket that must follow.
  bool after_value(Expect& next) {
    if (at_member_level()) {
      (*m_notes.members)[m_key] = m_text.substr(m_value_start, m_at - m_value_start);
    }
    skip_space();
    const char c = peek();
    const bool in_object = m_open.back();
    if (c == ',') {
      ++m_at;
      skip_space();
      next = in_object ? Expect::key : Expect::value;
      return true;
    }
    if (c != (in_object ? '}' : ']')) return false;
    ++m_at;
    m_open.pop_back();
    next = Expect::after_value;
    return true;
  }

  bool literal(std::string_view word) {
    if (m_text.substr(m_at, word.size()) != word) return false;
    m_at += word.size();
    return true;
  }

  // At least one digit.
  bool digits() {
    const std::size_t start = m_at;
    while (is_digit(peek())) ++m_at;
    return m_at > start;
  }

  bool number() {
    if (peek() == '-') ++m_at;
    if (peek() == '0') {
      ++m_at;
    } else if (!digits()) {
      return false;
    }
    if (peek() == '.') {
      ++m_at;
      if (!digits()) return false;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++m_at;
      if (peek() == '+' || peek() == '-') ++m_at;
      if (!digits()) return false;
    }
    return true;
  }

  // The string starting at the current quotation mark; with `decoded`, its unescaped text.
  bool string(std::string* decoded) {
    const std::size_t start = ++m_at;
    while (true) {
      if (m_at >= m_text.size()) return false;
      const char c = m_text[m_at];
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (!escape(decoded)) return false;
        continue;
      }
      if (decoded != nullptr) decoded->push_back(c);
      ++m_at;
    }
    // Escapes are ASCII, so checking the raw bytes checks every character the string holds.
    if (!util::utf8_valid(m_text.substr(start, m_at - start))) return false;
    ++m_at;
    return true;
  }

  bool escape(std::string* decoded) {
    const std::size_t backslash = m_at;
    m_at += 2;
    char plain = 0;
    switch (backslash + 1 < m_text.size() ? m_text[backslash + 1] : '\0') {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case '/': plain = '/'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': return unicode_escape(backslash, decoded);
      default: return false;
    }
    if (decoded != nullptr) decoded->push_back(plain);
    return true;
  }

  // The four hex digits at `at`, or -1.
  long hex4(std::size_t at) const {
    if (at + 4 > m_text.size()) return -1;
    long value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
      const int digit = hex_value(m_text[i]);
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    return value;
  }

  // A \u escape whose digits start at the current position; a high surrogate takes the low one
  // of an immediately following escape. An unpaired surrogate is valid grammar: it is noted, and
  // decodes as U+FFFD.
  bool unicode_escape(std::size_t backslash, std::string* decoded) {
    const long unit = hex4(m_at);
    if (unit < 0) return false;
    m_at += 4;
    char32_t cp = static_cast<char32_t>(unit);
    const bool high = unit >= 0xd800 && unit <= 0xdbff;
    const bool low = unit >= 0xdc00 && unit <= 0xdfff;
    const long next = high && m_text.substr(m_at, 2) == "\\u" ? hex4(m_at + 2) : -1;
    if (next >= 0xdc00 && next <= 0xdfff) {
      cp = 0x10000 + ((cp - 0xd800) << 10) + static_cast<char32_t>(next - 0xdc00);
      m_at += 6;
    } else if (high || low) {
      cp = 0xfffd;
      if (m_notes.lone_surrogates != nullptr) m_notes.lone_surrogates->push_back(backslash);
    }
    if (decoded != nullptr) append_utf8(*decoded, cp);
    return true;
  }

  std::string_view m_text;
  const json::ScanNotes& m_notes;
  std::size_t m_at = 0;
  std::vector<bool> m_open;  // true for an object, false for an array
  std::size_t m_depth = 0;
  std::string m_key;  // the key of the top-level member being read, when recorded
  std::size_t m_value_start = 0;
};

}  // namespace

std::optional<std::size_t> scan_json(std::string_view text, const json::ScanNotes& notes) {
  return Scanner(text, notes).run();
}

}  // namespace reference
