#include "text/render.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_reader.hpp"
#include "json/tape.hpp"

namespace {

using args::Command;

std::string render(Command command, std::string_view result) {
  EXPECT_TRUE(json::Tape::read(result)) << "fixture is not readable JSON: " << result;
  return text::render(command, result);
}

TEST(Render, ResultWithoutFieldsPrintsOnlyTheFixedWords) {
  struct Case {
    Command command;
    std::string out;
  };
  const Case cases[] = {
      {Command::Status, ""},
      {Command::Search, "No matches for \"\".\n"},
      {Command::Read, ""},
      {Command::Pages, ""},
      {Command::Links, "0 linking to \n\n"},
      {Command::Context, ""},
      {Command::Open, "Opened \"\" in a pop-out.\n"},
      {Command::Append, "added  to \n"},
      {Command::Set, "updated \n"},
      {Command::Delete, ""},
      {Command::Revert, "Nothing to revert in session .\n"},
      {Command::Skill, ""},
  };
  for (const auto& c : cases) {
    for (const std::string result : {"null", "{}", "[]", "\"text\"", "3"}) {
      SCOPED_TRACE(std::string(args::name(c.command)) + " of " + result);
      EXPECT_EQ(render(c.command, result), c.out);
    }
  }
}

// Each piece is handed on once it holds a piece's worth of whole lines; a rendering of
// nothing hands on nothing, so nothing is written for it.
TEST(Render, HandsOnWholeLinesOnceAPieceIsFull) {
  struct Case {
    Command command;
    std::string result;
    std::size_t pieces;
  };
  std::string pages = R"({"pages":[)";
  for (int n = 0; n < 20000; ++n) pages += (n > 0 ? "," : "") + std::string(R"({"title":"P"})");
  pages += "]}";
  const Case cases[] = {{Command::Pages, pages, 1 + 20000 * 4 / text::Rendering::piece_size},
                        {Command::Read, "{}", 0},
                        {Command::Set, "{}", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(args::name(c.command));
    std::vector<std::string> pieces;
    const text::Sink keep = [&pieces](std::string_view piece) { pieces.emplace_back(piece); };
    text::render(c.command, json::Tape::read(c.result), keep);
    EXPECT_EQ(pieces.size(), c.pieces);
    // Made visible piece by piece, a carriage return must not be cut from its line feed.
    for (const std::string& piece : pieces) EXPECT_TRUE(piece.ends_with('\n'));
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      // "P  \n" is four bytes: the piece was handed on with the line that filled it.
      EXPECT_GE(pieces[i].size(), text::Rendering::piece_size);
      EXPECT_LT(pieces[i].size(), text::Rendering::piece_size + 4);
    }
  }
}

// A line longer than a piece grows it and comes out whole: escapes unescaped, controls made
// visible, a carriage return kept before the line feed.
TEST(Render, LineLongerThanAPieceComesOutWhole) {
  const std::string run(text::Rendering::piece_size, 'x');
  const std::string result = R"({"hits":[{"text":")" + run + R"(\"\u001b)" + run +
                             R"("},{"text":"short"},{"text":")" + run + run + R"(\r"}]})";
  const std::string expected = "1. " + run + "\"\u241b" + run + "\n    \u00b7   \n" +
                               "2. short\n    \u00b7   \n" + "3. " + run + run +
                               "\r\n    \u00b7   \n";
  const std::string out = render(Command::Search, result);
  const auto [at, _] = std::mismatch(out.begin(), out.end(), expected.begin(), expected.end());
  EXPECT_TRUE(out == expected) << "differs from byte " << (at - out.begin());
}

// A result that can't be read, or nests past the limit, renders as null: not even its cursor.
TEST(Render, UnreadableResultRendersAsNull) {
  const auto nesting = [](int depth) {
    const auto arrays = static_cast<std::size_t>(depth - 1);
    return R"({"next":"c2","x":)" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
  };
  struct Case {
    std::string result, out;
  };
  const Case cases[] = {
      {R"({"next":"c2"})", "updated \n\nMore: --cursor c2\n"},
      {nesting(json::max_depth), "updated \n\nMore: --cursor c2\n"},
      {nesting(json::max_depth + 1), "updated \n"},
      {R"({"next":"c2")", "updated \n"},
      {R"({"next":"c2"} {"next":"c3"})", "updated \n"},
      {"not json", "updated \n"},
      {"", "updated \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(text::render(Command::Set, c.result), c.out);
  }
}

TEST(Render, StatusPrintsEveryMemberInKeyOrder) {
  EXPECT_EQ(render(Command::Status, R"({"version":"1.4.0","indexed":true,"pages":1289,
      "tz":"Europe/Berlin","Z":null,"build":{"z":1,"a":[1,"x"],"m":"→\u001b"},"score":1e2,"ratio":-0.5,
      "note":"two\nlines","":"empty key"})"),
            R"(: empty key
Z: null
build: {"a":[1,"x"],"m":"→\u001b","z":1}
indexed: true
note: two
lines
pages: 1289
ratio: -0.5
score: 100.0
tz: Europe/Berlin
version: 1.4.0
)");
}

TEST(Render, StatusShowsKeysUnescapedAndTheLaterOfDuplicates) {
  EXPECT_EQ(render(Command::Status, R"({"a":1,"\u0062":"x","a":{"c":1,"c":[2]}})"),
            "a: {\"c\":[2]}\nb: x\n");
}

TEST(Render, SearchPrintsHitsOrTheQueryItDidNotFind) {
  EXPECT_EQ(render(Command::Search, R"({"query":"Berlin","next":"c2","hits":[
      {"page":{"title":"Berlin plans"},"path":["Flat hunting"],"text":"Deposit is 2 months",
       "task":"todo","createdAt":"2026-09-02T08:00:00.000","matched":"text","ref":"c41d9e07"},
      {"page":{"title":"Berlin plans"},"text":"Berlin plans","matched":"title","ref":"3f9a1c2e"}]})"),
            R"(1. Deposit is 2 months [todo]
   Berlin plans › Flat hunting · 2026-09-02 08:00:00.000 · text  c41d9e07
2. Berlin plans
   Berlin plans · title  3f9a1c2e

More: --cursor c2
)");
  EXPECT_EQ(render(Command::Search, R"({"query":"moving to \"Berlin\"","hits":[]})"),
            "No matches for \"moving to \"Berlin\"\".\n");
  EXPECT_EQ(render(Command::Search, R"({"query":7,"hits":"none"})"), "No matches for \"\".\n");
}

TEST(Render, PagesPrintsOneLinePerPage) {
  EXPECT_EQ(render(Command::Pages, R"({"next":"p2","pages":[
      {"title":"2026-10-15","createdAt":"2026-10-15","journal":true,"blocks":1,"ref":"9b0e77aa"},
      {"title":"Berlin plans","createdAt":"2026-09-01T18:22:05.120","blocks":3,"backlinks":1,
       "ref":"3f9a1c2e"},
      null]})"),
            R"(2026-10-15  · journal · 1 bullet  9b0e77aa
Berlin plans  · 2026-09-01 18:22:05.120 · 3 bullets · 1 links  3f9a1c2e
  

More: --cursor p2
)");
}

TEST(Render, LinksPrintsTheTotalThenTheHits) {
  EXPECT_EQ(render(Command::Links, R"({"total":12,"page":{"title":"Berlin plans"},"hits":[
      {"page":{"title":"2026-10-14"},"text":"See Berlin plans for the flat","guest":true,
       "createdAt":"2026-10-14T09:12:03.118","matched":"unlinked","ref":"d00d1e55"}]})"),
            R"(12 linking to Berlin plans

1. See Berlin plans for the flat [guest]
   2026-10-14 · 2026-10-14 09:12:03.118 · unlinked  d00d1e55
)");
}

TEST(Render, OpenNamesTheWindowAndTheScroll) {
  struct Case {
    std::string members, out;
  };
  const Case cases[] = {
      {R"("window":"main")", "Opened \"Berlin plans\" in the main window.\n"},
      {R"("window":"m\u0061in")", "Opened \"Berlin plans\" in the main window.\n"},
      {R"("window":"Main")", "Opened \"Berlin plans\" in a pop-out.\n"},
      {R"("window":"main ")", "Opened \"Berlin plans\" in a pop-out.\n"},
      {R"("window":"w3")", "Opened \"Berlin plans\" in a pop-out.\n"},
      {R"("window":1)", "Opened \"Berlin plans\" in a pop-out.\n"},
      {R"("window":"main","focus":"c41d9e07","scrolled":true)",
       "Opened \"Berlin plans\" in the main window, scrolled to c41d9e07.\n"},
      {R"("window":"w3","focus":"c41d9e07","scrolled":"true")",
       "Opened \"Berlin plans\" in a pop-out; not scrolled to c41d9e07.\n"},
      {R"("window":"w3","focus":"c41d9e07")",
       "Opened \"Berlin plans\" in a pop-out; not scrolled to c41d9e07.\n"},
      {R"("window":"w3","focus":null,"scrolled":true)", "Opened \"Berlin plans\" in a pop-out.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    EXPECT_EQ(render(Command::Open,
                     R"({"opened":{"title":"Berlin plans","ref":"3f9a1c2e"},)" + c.members + "}"),
              c.out);
  }
}

TEST(Render, WritesNameWhatChanged) {
  EXPECT_EQ(render(Command::Append, R"({"added":{"ref":"e11a0f01","text":"Call"},
                                       "page":{"title":"2026-10-15"}})"),
            "added e11a0f01 to 2026-10-15\n");
  EXPECT_EQ(render(Command::Append, R"({"added":"e11a0f01","page":{"title":3}})"), "added  to \n");
  EXPECT_EQ(render(Command::Set, R"({"block":{"ref":"c41d9e07","updatedAt":"2026-10-15T10:02"}})"),
            "updated c41d9e07\n");
  EXPECT_EQ(render(Command::Delete, R"({"deleted":["c41d9e07","d00d1e55"],
                                       "keptUserBullets":["a81c0d44"],"deletedIds":[4,5]})"),
            "deleted c41d9e07, d00d1e55\nkept the user's a81c0d44\n");
  EXPECT_EQ(render(Command::Delete, R"({"deleted":[],"keptUserBullets":["a81c0d44"]})"),
            "kept the user's a81c0d44\n");
  EXPECT_EQ(render(Command::Delete, R"({"deleted":[7],"keptUserBullets":"a81c0d44"})"), "");
}

TEST(Render, RevertPrintsRemovedRestoredAndSkipped) {
  struct Case {
    std::string result, out;
  };
  const Case cases[] = {
      {R"({"session":"s7","removed":["c41d9e07"],"restored":["a81c0d44","d00d1e55"],
           "skipped":[{"ref":"e11a0f01","reason":"edited by the user"}]})",
       "removed c41d9e07\nrestored a81c0d44, d00d1e55\nskipped e11a0f01: edited by the user\n"},
      {R"({"session":"s7","removed":[],"restored":[],"skipped":[{"ref":"e11a0f01",
           "reason":"edited by the user"}],"dryRun":true})",
       "skipped e11a0f01: edited by the user\n(dry run, nothing changed)\n"},
      {R"({"session":"s7","removed":[],"dryRun":true,"next":"r2"})",
       "Nothing to revert in session s7.\n(dry run, nothing changed)\n\nMore: --cursor r2\n"},
      {R"({"session":"s7","removed":"c41d9e07","restored":{},"skipped":null})",
       "Nothing to revert in session s7.\n"},
      // Elements that are not refs still count as something that was reverted.
      {R"({"session":"s7","removed":[1],"skipped":[7]})", "skipped : \n"},
      {R"({"session":"s7","restored":["a81c0d44"],"dryRun":"yes"})", "restored a81c0d44\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(render(Command::Revert, c.result), c.out);
  }
}

TEST(Render, TrailerFollowsEveryCommandWhenNextIsAString) {
  struct Case {
    Command command;
    std::string result, out;
  };
  const Case cases[] = {
      {Command::Pages, R"({"next":"c2"})", "\nMore: --cursor c2\n"},
      {Command::Pages, R"({"next":""})", "\nMore: --cursor \n"},
      {Command::Pages, R"({"next":2})", ""},
      {Command::Pages, R"({"next":null})", ""},
      {Command::Set, R"({"next":"c2"})", "updated \n\nMore: --cursor c2\n"},
      {Command::Status, R"({"next":"c2"})", "next: c2\n\nMore: --cursor c2\n"},
      {Command::Skill, R"({"next":"c2"})", "\nMore: --cursor c2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(render(c.command, c.result), c.out);
  }
}

}  // namespace
