// The one-pass scanner against the scanner it replaced (tests/json/reference): the same verdict,
// depth, member spans and lone surrogates on every conformance file and on random mutations.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/json_scan.hpp"
#include "reference/json_scan.hpp"
#include "suite_files.hpp"
#include "sweep_size.hpp"

namespace json {
namespace {

// Everything a scan gives, with member values as offsets into the text. What a refused text
// left in the notes is no one's concern, so it is not kept.
struct Outcome {
  std::optional<std::size_t> depth;
  std::vector<std::tuple<std::string, std::size_t, std::size_t>> members;
  std::vector<std::size_t> lone_surrogates;
  bool operator==(const Outcome&) const = default;
};

using Scan = std::optional<std::size_t> (*)(std::string_view, const ScanNotes&);

Outcome outcome(Scan scan, std::string_view text, bool with_members) {
  Outcome out;
  Members members;
  out.depth = scan(text, {.members = with_members ? &members : nullptr,
                          .lone_surrogates = &out.lone_surrogates});
  if (!out.depth) {
    out.lone_surrogates.clear();
    return out;
  }
  for (const auto& [key, value] : members) {
    out.members.emplace_back(key, static_cast<std::size_t>(value.data() - text.data()),
                             value.size());
  }
  return out;
}

// Whether both scanners see `text` alike, as a bare value and as a reply's members.
::testing::AssertionResult agree(std::string_view text) {
  for (const bool with_members : {false, true}) {
    const Outcome ours = outcome(&scan_json, text, with_members);
    const Outcome theirs = outcome(&reference::scan_json, text, with_members);
    if (!(ours == theirs)) {
      return ::testing::AssertionFailure()
             << (with_members ? "members of " : "value ") << ::testing::PrintToString(text);
    }
  }
  return ::testing::AssertionSuccess();
}

std::string in_reply(std::string_view result) {
  return R"({"id":1,"jsonrpc":"2.0","result":)" + std::string(result) + "}\n";
}

TEST(ScanDifferential, AgreesOnEveryConformanceFileBareAndInAReply) {
  const auto files = suite_files("");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    EXPECT_TRUE(agree(file.text));
    EXPECT_TRUE(agree(in_reply(file.text)));
  }
}

// Long strings put every kind of byte at every offset of a word.
const std::string_view long_seeds[] = {
    R"({"title":"Berlin plans 10000001","text":"Deposit is 2 months, \"ask\" about it \u2192 landlord"})",
    "{\"caf\xc3\xa9 keys and more\":\"snow \xe2\x98\x83 and \xf0\x9f\x98\x80 past eight bytes\"}",
    R"({"n":[1,-0.5e+3,true,false,null,{"x":"\ud800 alone, then a pair \ud83d\ude00 here"}]})",
    R"([[[{"a":{"b":[["deep string body of some length","\\\/\b\f\n\r\t"]]}}]]])",
};

// Runs of brackets longer than a word of the nesting stack, arrays around an object around
// arrays, so runs are opened and closed across word boundaries and stop at the object.
std::string deep_mixed() {
  const std::string arrays(70, '['), closings(70, ']');
  return arrays + R"({"a":)" + arrays + "[1,[]]" + closings + R"(,"b":[[]]})" + closings;
}

// Bytes that matter to the grammar, to UTF-8 and to the word-at-a-time test.
using std::string_view_literals::operator""sv;
constexpr std::string_view alphabet =
    "\"\\{}[],: \t\r\n0123456789-+.eEtrufalsn/bu"
    "\x00\x01\x1f\x20\x21\x7f\x80\x8f\x9f\xa0\xbf\xc0\xc2\xdf\xe0\xed\xef\xf0\xf4\xf5\xff"sv;

std::string mutated(std::string text, std::mt19937& random) {
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const int edits = 1 + static_cast<int>(pick(3));
  for (int i = 0; i < edits; ++i) {
    const std::size_t at = text.empty() ? 0 : pick(text.size());
    const char byte = alphabet[pick(alphabet.size())];
    switch (pick(4)) {
      case 0:
        if (!text.empty()) text[at] = byte;
        break;
      case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte); break;
      case 2:
        if (!text.empty()) text.erase(at, 1 + pick(3));
        break;
      default: text.insert(at, text.substr(at, pick(12))); break;
    }
  }
  return text;
}

constexpr int mutations = sweep_size(400'000);

TEST(ScanDifferential, AgreesOnRandomMutations) {
  std::vector<std::string> seeds(std::begin(long_seeds), std::end(long_seeds));
  seeds.push_back(deep_mixed());
  seeds.push_back(in_reply(deep_mixed()));
  for (auto& file : suite_files("")) {
    if (file.text.size() > 2048) continue;
    seeds.push_back(in_reply(file.text));
    seeds.push_back(std::move(file.text));
  }
  std::mt19937 random(20261218);
  for (int i = 0; i < mutations; ++i) {
    const std::string text = mutated(seeds[random() % seeds.size()], random);
    ASSERT_TRUE(agree(text)) << "mutation " << i;
  }
}

}  // namespace
}  // namespace json
