#include "text/page_view.hpp"

#include <gtest/gtest.h>

#include <string>

#include "json_value.hpp"
#include "rendered.hpp"
#include "text/render.hpp"

namespace {

using text_test::value;

std::string view_of(std::string_view result) {
  return text_test::rendered([&](text::Rendering& out) { text::page_view(out, value(result)); });
}

TEST(PageView, RendersAPageWithItsFocusedBulletAndCursor) {
  const auto result = value(R"({
    "page": {"title": "Berlin plans", "createdAt": "2026-09-01T18:22:05.120", "blocks": 3,
             "backlinks": 2, "ref": "3f9a1c2e"},
    "focus": "c41d9e07",
    "blocks": [
      {"depth": 0, "text": "Flat hunting", "collapsed": true, "ref": "a81c0d44"},
      {"depth": 1, "text": "Deposit is 2 months", "task": "todo", "ref": "c41d9e07",
       "by": "agent", "updatedAt": "2026-09-02T08:00:00.000"},
      {"depth": 1, "text": "", "ref": "d00d1e55"}
    ],
    "next": "c2", "today": "2026-10-15", "tz": "Europe/Berlin"})");
  for (const auto command : {args::Command::Read, args::Command::Context}) {
    EXPECT_EQ(text::render(command, result.text()),
              R"(Berlin plans  · 2026-09-01 18:22:05.120 · 3 bullets · 2 links  3f9a1c2e

- Flat hunting [collapsed]  a81c0d44
  ▸ Deposit is 2 months [todo]  c41d9e07
  - (empty)  d00d1e55

More: --cursor c2
)");
  }
}

TEST(PageView, ShowsEverySectionInOrder) {
  EXPECT_EQ(view_of(R"({
    "window": "w2",
    "page": {"title": "2026-10-15", "createdAt": "2026-10-15", "journal": true, "ref": "9b0e77aa"},
    "focused": "e11a0f01",
    "blocks": [{"text": "Call the landlord\nabout the deposit", "ref": "e11a0f01", "depth": 2}],
    "selection": "",
    "truncated": true,
    "linkedFrom": {"total": 3, "hits": [
      {"page": {"title": "Berlin plans"}, "text": "see [[2026-10-15]]", "matched": "link",
       "ref": "a81c0d44"}]},
    "windows": [
      {"window": "main", "page": {"title": "Berlin plans"}, "title": "ignored", "front": true},
      {"window": "w2", "page": null, "title": "ignored"},
      {"window": "w3", "title": "2026-10-15", "front": "yes"}
    ]})"),
            R"(window: w2
2026-10-15  · journal  9b0e77aa

    ▸ Call the landlord
about the deposit  e11a0f01

Selected: 

(truncated)

Linked references (3):
1. see [[2026-10-15]]
   Berlin plans · link  a81c0d44

Open windows:
  main: Berlin plans (in front)
  w2: 
  w3: 2026-10-15
)");
}

TEST(PageView, MarksOnlyAnExactMatchOfTheChosenFocus) {
  struct Case {
    std::string focus_members, lines;
  };
  const std::string blocks = R"("blocks":[{"ref":"c41d9e07"},{"ref":"C41D9E07"},{"text":"x"}])";
  const std::string first = "▸ (empty)  c41d9e07\n- (empty)  C41D9E07\n- x  \n";
  const std::string second = "- (empty)  c41d9e07\n▸ (empty)  C41D9E07\n- x  \n";
  const std::string last = "- (empty)  c41d9e07\n- (empty)  C41D9E07\n▸ x  \n";
  const std::string none = "- (empty)  c41d9e07\n- (empty)  C41D9E07\n- x  \n";
  const Case cases[] = {
      {R"("focus":"c41d9e07")", first},
      {R"("focus":"c\u00341d9e07")", first},
      {R"("focus":"c41d9e07","focused":"C41D9E07")", first},
      {R"("focused":"C41D9E07")", second},
      {R"("focus":7,"focused":"c41d9e07")", none},
      {R"("focus":null,"focused":"c41d9e07")", none},
      {R"("focus":"c41d9e07 ")", none},
      // A bullet without a ref has the empty ref, which an empty focus matches.
      {R"("focus":"")", last},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus_members);
    EXPECT_EQ(view_of("{" + c.focus_members + "," + blocks + "}"), c.lines);
  }
}

// A ref is shown, and matched against the focus, as it reads once unescaped.
TEST(PageView, ShowsAndMatchesRefsUnescaped) {
  EXPECT_EQ(view_of(R"({"focus":"c41d9e07","blocks":[{"text":"a","ref":"c\u00341d9e07"},
                        {"text":"b","ref":"\"q\"\u00e9"}]})"),
            "▸ a  c41d9e07\n- b  \"q\"é\n");
}

TEST(PageView, IndentsTwoSpacesPerLevelUpToACap) {
  struct Case {
    std::string depth;
    std::size_t spaces;
  };
  const Case cases[] = {
      {"0", 0},
      {"3", 6},
      {"99", 198},
      {"100", 200},
      {"101", 200},
      {"-1", 0},
      {"1.0", 0},
      {"\"2\"", 0},
      {"18446744073709551615", 200},
      {"18446744073709551616", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    EXPECT_EQ(view_of(R"({"blocks":[{"text":"Deep","ref":"c41d9e07","depth":)" + c.depth + "}]}"),
              std::string(c.spaces, ' ') + "- Deep  c41d9e07\n");
  }
}

TEST(PageView, APageThatIsNotAnObjectStillPrintsItsLine) {
  EXPECT_EQ(view_of(R"({"page":null})"), "  \n\n");
  EXPECT_EQ(view_of(R"({"page":"Berlin plans"})"), "  \n\n");
}

TEST(PageView, LeavesOutLinkedReferencesWithoutAPositiveTotal) {
  const std::string hits = R"("hits":[{"text":"see","ref":"a81c0d44"}])";
  for (const std::string total : {R"("total":0,)", "", R"("total":2.0,)", R"("total":"2",)"}) {
    SCOPED_TRACE(total);
    EXPECT_EQ(view_of(R"({"linkedFrom":{)" + total + hits + "}}"), "");
  }
  EXPECT_EQ(view_of(R"({"linkedFrom":{"total":1}})"), "\nLinked references (1):\n");
}

TEST(PageView, SkipsSectionsOfTheWrongType) {
  EXPECT_EQ(view_of(R"({"window":3,"blocks":{"text":"x"},"selection":null,"truncated":"true",
                        "windows":[]})"),
            "");
}

}  // namespace
