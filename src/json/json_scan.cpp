#include "json/json_scan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "json/bit_stack.hpp"
#include "util/utf8.hpp"
#include "util/word_scan.hpp"

namespace json {
namespace {

// What the scanner expects at the current position.
enum class Expect { value, key, after_value };

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The plain bytes at the end of a text, too few for a whole word: one at a time.
bool is_plain(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

// The value of one hexadecimal digit, or -1.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_utf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, util::encode_utf8(cp, bytes));
}

// A pushdown automaton over the text: the stack of open containers is the only state that grows
// with depth, one bit per level (object or array), so no input can exhaust the call stack.
// With `taping`, every value also goes on the tape the notes hold; without, no step of the
// scan pays for it.
template <bool taping>
class Scanner {
 public:
  Scanner(std::string_view text, const ScanNotes& notes) : m_text(text), m_notes(notes) {}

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
    const std::size_t start = m_at;
    switch (peek()) {
      case '{': return open(true, '}', Expect::key, next);
      case '[': return taping ? open(false, ']', Expect::value, next) : open_arrays(next);
      case '"': return string(nullptr) && note_string(start);
      case 't': return literal("true") && note(TapeNode::Kind::yes, start);
      case 'f': return literal("false") && note(TapeNode::Kind::no, start);
      case 'n': return literal("null") && note(TapeNode::Kind::null, start);
      default: return number() && note_number(start);
    }
  }

  // Puts the value from `start` to here on the tape, when there is one.
  bool note(TapeNode::Kind kind, std::size_t start) { return note(kind, start, m_at, false); }

  bool note(TapeNode::Kind kind, std::size_t begin, std::size_t end, bool escaped) {
    if constexpr (!taping) return true;
    m_notes.tape->push_back(
        {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), kind, escaped});
    return true;
  }

  // The string just read, whose quotation mark was at `start`, by its body.
  bool note_string(std::size_t start) {
    return note(TapeNode::Kind::string, start + 1, m_at - 1, m_escaped);
  }

  bool note_number(std::size_t start) {
    if constexpr (!taping) return true;
    const bool finite = fits_a_double(m_text.substr(start, m_at - start));
    return note(finite ? TapeNode::Kind::number : TapeNode::Kind::null, start);
  }

  // Opens a container on the tape; closed by close_node.
  void open_node(bool is_object) {
    if constexpr (!taping) return;
    m_open_nodes.push_back(static_cast<std::uint32_t>(m_notes.tape->size()));
    note(is_object ? TapeNode::Kind::object : TapeNode::Kind::array, m_at);
  }

  void close_node() {
    if constexpr (!taping) return;
    m_notes.tape->set_end(m_open_nodes.back(), static_cast<std::uint32_t>(m_notes.tape->size()));
    m_open_nodes.pop_back();
  }

  bool open(bool is_object, char closer, Expect first, Expect& next) {
    open_node(is_object);
    ++m_at;
    m_open.push(is_object);
    m_depth = std::max(m_depth, m_open.size());
    skip_space();
    if (peek() == closer) {
      ++m_at;
      m_open.pop();
      close_node();
      next = Expect::after_value;
    } else {
      next = first;
    }
    return true;
  }

  // A run of array openings, all but the last pushed at once; the last is read as open() reads
  // it. On a tape every container needs a node of its own, so this is for plain scans only.
  bool open_arrays(Expect& next) {
    std::size_t run = 1;
    while (m_at + run < m_text.size() && m_text[m_at + run] == '[') ++run;
    m_open.push_clear(run - 1);
    m_at += run - 1;
    return open(false, ']', Expect::value, next);
  }

  // The closings that follow the one just taken, as many as close arrays, popped at once.
  void close_arrays() {
    std::size_t run = 0;
    while (m_at + run < m_text.size() && m_text[m_at + run] == ']') ++run;
    if (run == 0) return;
    const std::size_t closed = m_open.clear_on_top(run);
    m_open.pop(closed);
    m_at += closed;
  }

  // A member's key and its colon; the key is unescaped when the member is to be recorded.
  bool key(Expect& next) {
    if (peek() != '"') return false;
    // Keys of nested objects must leave the top-level member's key and start alone.
    const bool record = at_member_level();
    if (record) m_key.clear();
    const std::size_t start = m_at;
    if (!string(record ? &m_key : nullptr)) return false;
    note_string(start);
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
    const bool in_object = m_open.top();
    if (c == ',') {
      ++m_at;
      skip_space();
      next = in_object ? Expect::key : Expect::value;
      return true;
    }
    if (c != (in_object ? '}' : ']')) return false;
    ++m_at;
    m_open.pop();
    close_node();
    if (!taping && !in_object) close_arrays();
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
  // Plain runs are skipped a word at a time; only a byte of 0x80 or more starts a UTF-8 check,
  // of that one sequence, so each byte of the text is looked at once. Inlined where it is
  // called: most strings are short, and a call for each cost a tenth of a scan.
  [[gnu::always_inline]] bool string(std::string* decoded) {
    ++m_at;
    m_escaped = false;
    while (true) {
      const std::size_t run = m_at;
      skip_plain();
      if (decoded != nullptr) decoded->append(m_text, run, m_at - run);
      if (m_at >= m_text.size()) return false;
      const auto c = static_cast<unsigned char>(m_text[m_at]);
      if (c == '"') break;
      if (c == '\\') {
        if (!escape(decoded)) return false;
        continue;
      }
      if (c < 0x20) return false;
      const std::size_t length = util::utf8_sequence_length(m_text, m_at);
      if (length == 0) return false;
      if (decoded != nullptr) decoded->append(m_text, m_at, length);
      m_at += length;
    }
    ++m_at;
    return true;
  }

  // Moves past the plain bytes of a string body.
  void skip_plain() {
    while (m_at + sizeof(std::uint64_t) <= m_text.size()) {
      const std::size_t plain = util::ascii_prefix<'"', '\\'>(m_text.data() + m_at);
      m_at += plain;
      if (plain < sizeof(std::uint64_t)) return;
    }
    while (m_at < m_text.size() && is_plain(m_text[m_at])) ++m_at;
  }

  bool escape(std::string* decoded) {
    m_escaped = true;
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
    const bool high = util::is_high_surrogate(cp);
    const bool low = util::is_low_surrogate(cp);
    const long next = high && m_text.substr(m_at, 2) == "\\u" ? hex4(m_at + 2) : -1;
    if (next >= 0 && util::is_low_surrogate(static_cast<char32_t>(next))) {
      cp = util::combine_surrogates(cp, static_cast<char32_t>(next));
      m_at += 6;
    } else if (high || low) {
      cp = 0xfffd;
      if (m_notes.lone_surrogates != nullptr) m_notes.lone_surrogates->push_back(backslash);
    }
    if (decoded != nullptr) append_utf8(*decoded, cp);
    return true;
  }

  std::string_view m_text;
  const ScanNotes& m_notes;
  std::size_t m_at = 0;
  BitStack m_open;  // set for an object, clear for an array
  std::size_t m_depth = 0;
  std::string m_key;  // the key of the top-level member being read, when recorded
  std::size_t m_value_start = 0;
  bool m_escaped = false;                   // whether the last string read held an escape
  std::vector<std::uint32_t> m_open_nodes;  // the tape's open containers, when taping
};

}  // namespace

bool fits_a_double(std::string_view number) {
  // Below 309 bytes and without an exponent no number reaches the largest double, so only the
  // other tokens pay for a conversion.
  if (number.size() <= 308 && number.find_first_of("eE") == std::string_view::npos) return true;
  const std::string copy(number);
  return !std::isinf(std::strtod(copy.c_str(), nullptr));
}

std::optional<std::size_t> scan_json(std::string_view text, const ScanNotes& notes) {
  if (notes.tape != nullptr) return Scanner<true>(text, notes).run();
  return Scanner<false>(text, notes).run();
}

}  // namespace json
