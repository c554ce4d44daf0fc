// The tape renderer against the renderer it replaced (tests/text/reference), which renders the
// JSON library's tree, its text made visible as a whole: the same bytes for every command on
// conformance files and on random results made of the members the renderers read.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "args/command.hpp"
#include "json/tape.hpp"
#include "reference/reader.hpp"
#include "reference/render.hpp"
#include "text/render.hpp"
#include "text/rendering.hpp"
#include "text/visible.hpp"

namespace {

using args::Command;

constexpr std::array commands = {Command::Status, Command::Search,  Command::Read,  Command::Pages,
                                 Command::Links,  Command::Context, Command::Open,  Command::Append,
                                 Command::Set,    Command::Delete,  Command::Revert};

::testing::AssertionResult renders_alike(std::string_view result) {
  const auto tree = reference::read(result);
  for (const Command command : commands) {
    const std::string expected =
        text::visible(reference::render(command, tree ? *tree : nlohmann::json()));
    const std::string actual = text::render(command, result);
    if (actual != expected) {
      return ::testing::AssertionFailure()
             << args::name(command) << " of " << ::testing::PrintToString(result) << "\n gives "
             << ::testing::PrintToString(actual) << "\n, was "
             << ::testing::PrintToString(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

// Random results built from the members the renderers read, with values of every kind.
class ResultMaker {
 public:
  explicit ResultMaker(unsigned seed) : m_random(seed) {}

  std::string result() { return object(0); }

 private:
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
  }

  template <std::size_t N>
  std::string_view one_of(const std::array<std::string_view, N>& items) {
    return items[pick(N)];
  }

  std::string space() { return pick(6) == 0 ? " \n\t " : ""; }

  std::string key() {
    static constexpr std::array<std::string_view, 48> keys = {
        "query",     "next",        "hits",      "pages",           "total",      "page",
        "title",     "opened",      "window",    "focus",           "scrolled",   "added",
        "ref",       "block",       "deleted",   "keptUserBullets", "removed",    "restored",
        "skipped",   "reason",      "session",   "dryRun",          "path",       "text",
        "createdAt", "matched",     "task",      "guest",           "embed",      "mirrorOf",
        "mirrors",   "masked",      "collapsed", "blocks",          "backlinks",  "journal",
        "depth",     "focused",     "selection", "truncated",       "linkedFrom", "windows",
        "front",     "t\\u0069tle", "r\\u0065f", "hit\\u0073",      "",           "other"};
    return "\"" + std::string(one_of(keys)) + "\"";
  }

  std::string scalar() {
    static constexpr std::array<std::string_view, 32> scalars = {"0",
                                                                 "1",
                                                                 "-0",
                                                                 "7",
                                                                 "3",
                                                                 "18446744073709551615",
                                                                 "18446744073709551616",
                                                                 "-3",
                                                                 "2.0",
                                                                 "0.5",
                                                                 "1e2",
                                                                 "1E0",
                                                                 "1e400",
                                                                 "-1e400",
                                                                 "1e-400",
                                                                 "123456789012345678901234567890",
                                                                 "3.14159",
                                                                 "true",
                                                                 "false",
                                                                 "null",
                                                                 R"("c41d9e07")",
                                                                 R"("Berlin › plans")",
                                                                 R"("2026-09-01T18:22:05.120")",
                                                                 R"("2026-09-01")",
                                                                 R"("main")",
                                                                 R"("a\n\"b\"\\c")",
                                                                 R"("nul\u0000kept")",
                                                                 R"("lone \ud800 and \udc00")",
                                                                 R"("pair \ud83d\ude00")",
                                                                 R"("todo")",
                                                                 R"("cr\r")",
                                                                 R"("\u001b[2J\u202e\r\n")"};
    return std::string(one_of(scalars));
  }

  std::string value(int depth) {
    const std::size_t kind = depth > 3 ? 0 : pick(10);
    if (kind < 6) return scalar();
    if (kind < 8) return array(depth + 1);
    if (kind == 8 && pick(40) == 0) return nested(120 + pick(12));
    return object(depth + 1);
  }

  std::string array(int depth) {
    std::string text = "[" + space();
    const std::size_t n = pick(5);
    for (std::size_t i = 0; i < n; ++i) text += (i ? "," : "") + space() + value(depth);
    return text + space() + "]";
  }

  std::string object(int depth) {
    std::string text = "{" + space();
    const std::size_t n = pick(depth == 0 ? 12 : 7);
    for (std::size_t i = 0; i < n; ++i) {
      text += (i ? "," : "") + space() + key() + space() + ":" + space() + value(depth);
    }
    return text + space() + "}";
  }

  // Arrays around an object `levels` deep, about the reader's limit.
  std::string nested(std::size_t levels) {
    return std::string(levels, '[') + R"({"title":"deep"})" + std::string(levels, ']');
  }

  std::mt19937 m_random;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int random_results = 3'000;  // the same paths, at sanitizer speed
#else
constexpr int random_results = 30'000;
#endif

TEST(RenderDifferential, SameBytesOnRandomResults) {
  ResultMaker maker(20261218);
  for (int i = 0; i < random_results; ++i) {
    const std::string result = maker.result();
    ASSERT_TRUE(renders_alike(result)) << "result " << i;
  }
}

// A rendering far longer than a piece, as the program writes it: piece by piece.
TEST(RenderDifferential, SameBytesWhenHandedOnInPieces) {
  std::string result = R"({"next":"c2","hits":[)";
  for (int n = 0; n < 6000; ++n) {
    result += n > 0 ? "," : "";
    result +=
        R"({"page":{"title":"Berlin plans"},"path":["Flat\u001b"],"text":"Deposit\r","ref":")" +
        std::to_string(n) + R"(","task":"todo","createdAt":"2026-09-02T08:00:00.000"})";
  }
  result += "]}";
  const auto tree = reference::read(result);
  ASSERT_TRUE(tree);
  std::vector<std::string> pieces;
  const text::Sink keep = [&pieces](std::string_view piece) { pieces.emplace_back(piece); };
  text::render(Command::Search, json::Tape::read(result), keep);
  ASSERT_GE(pieces.size(), 4u);
  std::string whole;
  for (const std::string& piece : pieces) {
    EXPECT_TRUE(piece.ends_with('\n'));
    whole += piece;
  }
  EXPECT_EQ(whole, text::visible(reference::render(Command::Search, *tree)));
}

// Lines longer than a piece, escapes and controls among them, grow the piece being built.
TEST(RenderDifferential, SameBytesForLinesLongerThanAPiece) {
  const std::string run(text::Rendering::piece_size, 'x');
  const std::string result = R"({"hits":[{"text":")" + run + R"(\"\u001b)" + run +
                             R"("},{"text":"short"},{"text":")" + run + run + R"(\r"}]})";
  EXPECT_TRUE(renders_alike(result));
}

TEST(RenderDifferential, SameBytesOnHandWrittenResults) {
  const std::string_view results[] = {
      R"({"query":"moving to Berlin","next":"c2","hits":[{"page":{"title":"Berlin plans"},"path":["Flat hunting","Deposit"],"text":"Deposit is 2 months","task":"todo","mirrors":1,"createdAt":"2026-09-02T08:00:00.000","matched":"text","ref":"c41d9e07"}]})",
      R"({"page":{"title":"Berlin plans","blocks":3,"backlinks":2,"ref":"p1"},"focus":"b","blocks":[{"depth":0,"text":"a","ref":"a"},{"depth":200,"text":"","ref":"b","embed":{"title":"E"},"mirrorOf":"m","guest":true,"masked":true}],"selection":"s","truncated":true,"linkedFrom":{"total":2,"hits":[{"ref":"x"}]},"windows":[{"window":"main","page":{"title":"T"},"front":true},{"window":"w2","title":"U"}]})",
      R"({"appVersion":"1.0","protocol":1,"nested":{"b":1,"a":[1.5,-0,1e400,{"z":null,"y":"\u00e9"}],"a":2},"big":18446744073709551616})",
      R"({"removed":["a"],"restored":[],"skipped":[{"ref":"r","reason":"edited"}],"dryRun":true,"session":"s1"})",
      "null",
      "[]",
      "\"text\"",
      "1e400",
      "{}",
      "{\"next\":\"c\\u0032\"}",
      "not json",
      "",
  };
  for (const std::string_view result : results) EXPECT_TRUE(renders_alike(result));
}

}  // namespace
