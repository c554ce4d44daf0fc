// The tape reader against the JSON library's parser on the same documents: kinds, strings,
// member lookup, elements, counts, whole values and refusals. Where the two differ by choice,
// the library reads a twin of the text that says what the tape promises: U+FFFD for each
// unpaired surrogate escape, null for a number too large for a double.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_reader.hpp"
#include "json/tape.hpp"
#include "json/unescape.hpp"
#include "suite_files.hpp"
#include "sweep_size.hpp"

namespace json {
namespace {

using Tree = nlohmann::json;

// A text for the tape and its twin for the library; most texts are their own twin.
struct Twins {
  Twins(const char* both) : text(both), twin(both) {}
  Twins(std::string both) : text(both), twin(std::move(both)) {}
  Twins(std::string ours, std::string theirs) : text(std::move(ours)), twin(std::move(theirs)) {}
  std::string text, twin;
};

// How deep `text`, valid JSON, nests: a scalar 0, each array or object one more. Counted in the
// text, as a later duplicate may drop a deeper member from the library's value.
std::size_t depth_of(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      while (text[++at] != '"') at += text[at] == '\\' ? 1 : 0;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Equal, and of the same kinds throughout: the library calls 1, 1u and 1.0 equal.
bool identical(const Tree& a, const Tree& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (!a.is_structured()) return a == b;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (a.is_object() && x.key() != y.key()) return false;
    if (!identical(*x, *y)) return false;
  }
  return true;
}

std::string unescaped_body(Value value) {
  const auto [text, escaped] = value.body();
  if (escaped != (text.find('\\') != std::string_view::npos)) return "(escaped flag wrong)";
  std::string out(text.size(), '\0');
  out.resize(static_cast<std::size_t>(unescape(text, out.data()) - out.data()));
  return out;
}

// Keys no generated or hand-written document holds.
constexpr std::array<std::string_view, 4> absent_keys = {"\x01", "\x02", "\x03", "\x04"};

std::optional<std::string> difference(Value ours, const Tree& theirs);

// The members of an object one at a time, then some of them (and one absent) in one walk.
std::optional<std::string> member_difference(Value ours, const Tree& theirs) {
  if (ours.has_member(absent_keys[0]) || !ours.member(absent_keys[0]).is_null()) {
    return ": an absent member";
  }
  if (!theirs.is_object()) {
    if (ours.has_member("")) return ": a member of no object";
    return std::nullopt;
  }
  std::array<std::string_view, 4> some = absent_keys;
  std::size_t taken = 0;
  for (const auto& [key, value] : theirs.items()) {
    if (!ours.has_member(key)) return ": has_member(" + key + ")";
    if (auto d = difference(ours.member(key), value)) return ".member(" + key + ")" + *d;
    if (taken + 1 < some.size()) some[taken++] = key;
  }
  const auto found = ours.members(some);
  for (std::size_t i = 0; i < some.size(); ++i) {
    if (!identical(found[i].json(), ours.member(some[i]).json())) {
      return ": members(), key " + std::string(some[i]);
    }
  }
  return std::nullopt;
}

std::optional<std::string> element_difference(Value ours, const Tree& theirs) {
  const List list = ours.elements();
  if (list.size() != (theirs.is_array() ? theirs.size() : 0)) return ": size()";
  std::size_t i = 0;
  for (const Value element : list) {
    if (auto d = difference(element, theirs[i])) return "[" + std::to_string(i) + "]" + *d;
    ++i;
  }
  return std::nullopt;
}

// Where `ours` first reads differently from `theirs`, or nothing.
std::optional<std::string> difference(Value ours, const Tree& theirs) {
  if (ours.is_null() != theirs.is_null() || ours.is_object() != theirs.is_object() ||
      ours.is_array() != theirs.is_array() || ours.is_string() != theirs.is_string() ||
      ours.is_true() != (theirs.is_boolean() && theirs.get<bool>())) {
    return ": kind";
  }
  const std::string text = theirs.is_string() ? theirs.get<std::string>() : "";
  if (ours.string() != text) return ": string()";
  if (unescaped_body(ours) != text) return ": body(), unescaped";
  const auto count =
      theirs.is_number_unsigned() ? std::optional(theirs.get<std::uint64_t>()) : std::nullopt;
  if (ours.count() != count) return ": count()";
  if (auto d = element_difference(ours, theirs)) return d;
  return member_difference(ours, theirs);
}

// Whether the tape reads `text` as the library reads `twin`, refusing what it refuses or
// what nests deeper than the limit.
::testing::AssertionResult agree(std::string_view text, std::string_view twin) {
  const Tree theirs = Tree::parse(twin.begin(), twin.end(), nullptr, false);
  const std::optional<Tape> tape = Tape::read(text);
  if (theirs.is_discarded() || depth_of(twin) > static_cast<std::size_t>(max_depth)) {
    if (!tape) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "read " << ::testing::PrintToString(text);
  }
  if (!tape) return ::testing::AssertionFailure() << "refused " << ::testing::PrintToString(text);
  if (auto d = difference(tape->root(), theirs)) {
    return ::testing::AssertionFailure()
           << "root" << *d << " of " << ::testing::PrintToString(text);
  }
  if (!identical(tape->root().json(), theirs)) {
    return ::testing::AssertionFailure() << "json() of " << ::testing::PrintToString(text);
  }
  return ::testing::AssertionSuccess();
}

// `levels` arrays or objects around 1.
std::string nested(std::size_t levels, bool objects) {
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) text += objects ? R"({"k":)" : "[";
  text += "1";
  text += std::string(levels, objects ? '}' : ']');
  return text;
}

// Values whose extent is about the longest a node holds in itself (4,095: a string's or number's
// bytes, a container's nodes), each followed by a sibling, so what comes after it is found too.
std::vector<std::string> around_the_longest_extent() {
  std::vector<std::string> texts;
  for (const std::size_t extent : {4093, 4094, 4095, 4096}) {
    texts.push_back("[\"" + std::string(extent, 'x') + "\",\"after\"]");
    texts.push_back("[\"" + std::string(extent - 2, 'x') + "\\n\",2]");
    texts.push_back("[0." + std::string(extent - 3, '0') + "1,3]");
    std::string elements = "[";
    for (std::size_t i = 0; i + 1 < extent; ++i) elements += i == 0 ? "1" : ",1";
    texts.push_back(R"({"a":)" + elements + R"(],"b":"after"})");
    std::string members = "{";
    for (std::size_t i = 0; 2 * i + 1 < extent; ++i) {
      members += (i == 0 ? "\"" : ",\"") + std::to_string(i) + "\":" + std::to_string(i);
    }
    texts.push_back("[" + members + R"(,"0":"later"},{"k":"after"}])");
  }
  return texts;
}

TEST(TapeDifferential, AgreesAroundTheLongestExtentANodeHolds) {
  for (const auto& text : around_the_longest_extent()) {
    EXPECT_TRUE(agree(text, text)) << text.size();
  }
}

TEST(TapeDifferential, AgreesOnTheCorners) {
  const auto limit = static_cast<std::size_t>(max_depth);
  const Twins cases[] = {
      // Strings, unescaped; NUL kept; each unpaired surrogate escape as U+FFFD.
      {R"("plain")"},
      {R"("a\u0000b")"},
      {R"("\"\\\/\b\f\n\r\t")"},
      {"\"\\u00e9\\u2192 \xc3\xa9\""},
      {R"("\ud83d\ude00")"},
      {R"("\ud800")", R"("\ufffd")"},
      {R"("\udc00")", R"("\ufffd")"},
      {R"("\udc00\ud800")", R"("\ufffd\ufffd")"},
      {R"("\ud800\u0041")", R"("\ufffdA")"},
      {R"("\ud800\ud83d\ude00")", R"("\ufffd\ud83d\ude00")"},
      {R"("x\ud800\n")", R"("x\ufffd\n")"},
      // Numbers: counts are plain non-negative integers of 64 bits; past a double is null.
      {"0"},
      {"-0"},
      {"18446744073709551615"},
      {"18446744073709551616"},
      {"-9223372036854775808"},
      {"-9223372036854775809"},
      {"123456789012345678901234567890"},
      {"-123456789012345678901234567890"},
      {"-3"},
      {"2.0"},
      {"0.5"},
      {"1e2"},
      {"1E0"},
      {"1e-400"},
      {"1e400", "null"},
      {"[-1e400,1]", "[null,1]"},
      // Members: keys compared unescaped, the later of duplicates.
      {R"({"k":1,"k":2})"},
      {R"({"k":{"a":1},"k":"later"})"},
      {R"({"k":1,"\u006b":[2]})"},
      {R"({"\u006b":1,"k\u0000":3,"k":null})"},
      {R"({"\ud800":1,"\ufffd":2})", R"({"\ufffd":1,"\ufffd":2})"},
      {R"({"":null,"t\"i":true,"b":false})"},
      {R"({"a":1,"b":2,"c":3,"d":4,"a":5})"},
      // Elements in order.
      {"[]"},
      {R"( [ 1 , "a" , null , [2] , {"k":3} ] )"},
      {"true"},
      {"false"},
      {"null"},
      // Not exactly one value.
      {""},
      {" "},
      {"1 2"},
      {"[1,]"},
      {R"({"k":1,})"},
      {"\"\x01\""},
      {"\"\xff\""},
      // Nesting up to the limit, and past it.
      {nested(limit, false)},
      {nested(limit + 1, false)},
      {nested(limit, true)},
      {nested(limit + 1, true)},
      {"[" + nested(limit - 1, true) + "]"},
      {"[" + nested(limit, true) + "]"},
  };
  for (const auto& c : cases) EXPECT_TRUE(agree(c.text, c.twin));
}

TEST(TapeDifferential, AgreesOnEveryConformanceFileTheLibraryDefines) {
  const auto files = suite_files("");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    // The library skips a byte order mark and ends the text at a NUL byte, neither of which is
    // JSON; and it refuses unpaired surrogate escapes and numbers past a double, which the tape
    // reads as the corners above show.
    if (file.text.starts_with("\xef\xbb\xbf")) continue;
    if (file.text.find('\0') != std::string::npos) continue;
    if (file.name.starts_with("i_") && !Tree::accept(file.text)) continue;
    SCOPED_TRACE(file.name);
    EXPECT_TRUE(agree(file.text, file.text));
  }
}

// Random documents and their twins, built from the same choices: values of every kind, keys
// that repeat and that are escaped, and now and then a nesting about the depth limit.
class DocumentMaker {
 public:
  explicit DocumentMaker(unsigned seed) : m_random(seed) {}

  // A document; twin() is its twin.
  const std::string& document() {
    m_text.clear();
    m_twin.clear();
    value(0);
    return m_text;
  }
  const std::string& twin() const { return m_twin; }

 private:
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
  }

  void put(const Twins& piece) {
    m_text += piece.text;
    m_twin += piece.twin;
  }
  template <std::size_t N>
  void put_one_of(const std::array<Twins, N>& pieces) {
    put(pieces[pick(N)]);
  }

  void space() {
    static constexpr std::array<const char*, 3> spaces = {" ", "\n\t ", "\r\n"};
    if (pick(5) == 0) put(spaces[pick(spaces.size())]);
  }

  void scalar() {
    static const std::array<Twins, 28> scalars = {{
        {"0"},
        {"-0"},
        {"7"},
        {"18446744073709551615"},
        {"18446744073709551616"},
        {"-9223372036854775809"},
        {"123456789012345678901234567890"},
        {"-42"},
        {"2.0"},
        {"-0.5e+3"},
        {"1E2"},
        {"1e-400"},
        {"1e400", "null"},
        {"-1e400", "null"},
        {"true"},
        {"false"},
        {"null"},
        {R"("")"},
        {R"("c41d9e07")"},
        {"\"Berlin \xe2\x80\xba plans \xf0\x9f\x98\x80\""},
        {R"("a\n\"b\"\\c\/\t")"},
        {R"("nul\u0000kept")"},
        {R"("\u00e9\u2192\ud83d\ude00")"},
        {R"("lone \ud800 and \udc00")", R"("lone \ufffd and \ufffd")"},
        {R"("\udc00\ud800")", R"("\ufffd\ufffd")"},
        {R"("\ud800\u0041")", R"("\ufffdA")"},
        {R"("\ud800")", R"("\ufffd")"},
        {R"("\u001b[2J\u202e")"},
    }};
    put_one_of(scalars);
  }

  void key() {
    // Few, so that they repeat; some the same once unescaped.
    static const std::array<Twins, 10> keys = {{
        {R"("k")"},
        {R"("\u006b")"},
        {R"("title")"},
        {R"("t\u0069tle")"},
        {R"("")"},
        {R"("\u0000")"},
        {R"("\ud800")", R"("\ufffd")"},
        {R"("\ufffd")"},
        {R"("\"q\"")"},
        {R"("ref")"},
    }};
    put_one_of(keys);
  }

  void value(int depth) {
    space();
    const std::size_t kind = depth > 4 ? 0 : pick(10);
    if (kind < 5) {
      scalar();
    } else if (kind < 7) {
      array(depth + 1);
    } else if (kind == 7 && pick(20) == 0) {
      about_the_limit();
    } else {
      object(depth + 1);
    }
    space();
  }

  void array(int depth) {
    put("[");
    const std::size_t n = pick(5);
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) put(",");
      value(depth);
    }
    space();
    put("]");
  }

  void object(int depth) {
    put("{");
    const std::size_t n = pick(6);
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) put(",");
      space();
      key();
      space();
      put(":");
      value(depth);
    }
    space();
    put("}");
  }

  // Arrays and objects mixed, some levels either side of the limit with what is around them.
  void about_the_limit() {
    const std::size_t levels = static_cast<std::size_t>(max_depth) - 10 + pick(14);
    std::string closing;
    for (std::size_t i = 0; i < levels; ++i) {
      const bool object = pick(2) == 0;
      put(object ? R"({"k":)" : "[");
      closing += object ? '}' : ']';
    }
    scalar();
    std::reverse(closing.begin(), closing.end());
    put(closing);
  }

  std::mt19937 m_random;
  std::string m_text;
  std::string m_twin;
};

TEST(TapeDifferential, AgreesOnRandomDocuments) {
  DocumentMaker maker(20270104);
  for (int i = 0; i < sweep_size(20'000); ++i) {
    const std::string& text = maker.document();
    ASSERT_TRUE(agree(text, maker.twin())) << "document " << i;
  }
}

}  // namespace
}  // namespace json
