#include "text/lines.hpp"

#include <gtest/gtest.h>

#include <string>

#include "json_value.hpp"
#include "rendered.hpp"
#include "text/fields.hpp"

namespace {

using text_test::value;

using text_test::rendered;

std::string hits_of(std::string_view list) {
  return rendered(
      [&](text::Rendering& out) { text::hits(out, text::list_field(value(list), "hits")); });
}

std::string refs_of(std::string_view label, std::string_view list) {
  return rendered(
      [&](text::Rendering& out) { text::refs(out, label, text::list_field(value(list), "refs")); });
}

std::string flags_of(std::string_view bullet) {
  return rendered([&](text::Rendering& out) {
    const auto fixture = value(bullet);
    const auto members = json::Value(fixture).members(text::flag_keys);
    text::flags(out, members);
  });
}

std::string page_line_of(std::string_view page) {
  return rendered([&](text::Rendering& out) { text::page_line(out, value(page)); });
}

std::string date_of(std::string_view title, std::string_view created) {
  return rendered([&](text::Rendering& out) {
    if (text::date_beside(title, created)) text::append_date(out, created);
  });
}

TEST(DateBeside, ShowsTheDateOnlyWhenItAddsSomething) {
  struct Case {
    std::string title, created, date;
  };
  const Case cases[] = {
      {"Berlin plans", "", ""},
      {"2026-10-15", "2026-10-15", ""},
      {"2026-10-15T10:02", "2026-10-15T10:02", ""},
      {"Berlin plans", "2026-10-15", "2026-10-15"},
      {"Berlin plans", "2026-10-15T10:02:41.375", "2026-10-15 10:02:41.375"},
      {"2026-10-15", "2026-10-15T10:02:41.375", "2026-10-15 10:02:41.375"},
      {"Berlin plans", "2026-10-15T", "2026-10-15 "},
      {"Berlin plans", "Thu 2026-10-15T10:02", "Thu 2026-10-15T10:02"},
      {"Berlin plans", "2026-10-1T5T10:02", "2026-10-1T5T10:02"},
      {"Berlin plans", "2026-10-15 10:02T", "2026-10-15 10:02T"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + " / " + c.created);
    EXPECT_EQ(date_of(c.title, c.created), c.date);
  }
}

TEST(Flags, CollectsInFixedOrderAndIgnoresMistypedValues) {
  struct Case {
    std::string bullet, flags;
  };
  const Case cases[] = {
      {R"({})", ""},
      {R"(null)", ""},
      {R"({"by":"agent","updatedAt":"2026-10-15T10:02","createdAt":"2026-10-15T10:02"})", ""},
      {R"({"task":"todo","guest":true,"mirrors":0})", " [todo, guest, 0 mirrors]"},
      {R"({"collapsed":true,"masked":true,"mirrors":1,"mirrorOf":"a81c0d44",
           "embed":{"title":"Berlin plans"},"guest":true,"task":"done"})",
       " [done, guest, embed: Berlin plans, mirror of a81c0d44, 1 mirrors, masked, collapsed]"},
      {R"({"task":""})", " []"},
      {R"({"task":"","guest":true})", " [, guest]"},
      {R"({"embed":{"title":""}})", " [embed: ]"},
      {R"({"mirrorOf":""})", " [mirror of ]"},
      {R"({"task":1,"guest":"true","embed":{"ref":"a81c0d44"},"mirrorOf":null,
           "mirrors":2.0,"masked":1,"collapsed":false})",
       ""},
      {R"({"embed":"Berlin plans"})", ""},
      {R"({"mirrors":-1})", ""},
      {R"({"task":"todo","guest":true,"t\u0061sk":"done","guest":false})", " [done]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bullet);
    EXPECT_EQ(flags_of(c.bullet), c.flags);
  }
}

TEST(PageLine, JoinsThePartsThatArePresent) {
  struct Case {
    std::string page, line;
  };
  const Case cases[] = {
      {R"({"title":"Berlin plans","createdAt":"2026-09-01T18:22:05.120","blocks":3,
           "backlinks":2,"ref":"3f9a1c2e"})",
       "Berlin plans  · 2026-09-01 18:22:05.120 · 3 bullets · 2 links  3f9a1c2e"},
      {R"({"title":"2026-10-15","createdAt":"2026-10-15","journal":true,"blocks":4,
           "ref":"9b0e77aa"})",
       "2026-10-15  · journal · 4 bullets  9b0e77aa"},
      {R"({"title":"Flat","blocks":1,"backlinks":1,"ref":"a81c0d44"})",
       "Flat  · 1 bullet · 1 links  a81c0d44"},
      {R"({"title":"Flat","blocks":0,"backlinks":0})", "Flat  · 0 bullets · 0 links  "},
      {R"({"title":"Flat","blocks":2.0,"backlinks":-1,"journal":"yes","ref":"a81c0d44"})",
       "Flat  a81c0d44"},
      {R"({"title":"Flat","createdAt":"2026-10-15"})", "Flat  · 2026-10-15  "},
      // The title is shown, and compared with the date, as it reads once unescaped.
      {R"({"title":"\"Flat\" \u00e9","ref":"a81c0d44"})", "\"Flat\" é  a81c0d44"},
      {R"({"title":"2026-10-1\u0035","createdAt":"2026-10-15","ref":"9b0e77aa"})",
       "2026-10-15  9b0e77aa"},
      {R"({})", "  "},
      {R"(null)", "  "},
      {R"("Berlin plans")", "  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(page_line_of(c.page), c.line);
  }
}

TEST(Hits, PrintsTwoLinesPerHit) {
  EXPECT_EQ(
      hits_of(R"({"hits":[{"page":{"title":"2026-10-14"},"text":"See Berlin plans for the flat",
      "guest":true,"createdAt":"2026-10-14T09:12:03.118","matched":"unlinked","ref":"d00d1e55"}]})"),
      R"(1. See Berlin plans for the flat [guest]
   2026-10-14 · 2026-10-14 09:12:03.118 · unlinked  d00d1e55
)");
}

TEST(Hits, CrumbStartsWithThePageTitleAndKeepsOnlyStringSteps) {
  struct Case {
    std::string hits, out;
  };
  const Case cases[] = {
      {R"({"hits":[{"page":{"title":"Berlin plans"},"path":["Flat hunting",3,"","Deposit"],
           "text":"2 months","task":"todo","matched":"text","ref":"c41d9e07"}]})",
       "1. 2 months [todo]\n   Berlin plans › Flat hunting ›  › Deposit · text  c41d9e07\n"},
      {R"({"hits":[{"path":["Flat hunting"],"text":"Deposit","ref":"c41d9e07"}]})",
       "1. Deposit\n    › Flat hunting ·   c41d9e07\n"},
      // The date is compared with the whole crumb, not with the page title alone.
      {R"({"hits":[{"page":{"title":"2026-10-15"},"path":["Call"],"createdAt":"2026-10-15",
           "text":"","matched":"title"}]})",
       "1. \n   2026-10-15 › Call · 2026-10-15 · title  \n"},
      {R"({"hits":[{"page":{"title":"2026-10-15"},"createdAt":"2026-10-15"}]})",
       "1. \n   2026-10-15 ·   \n"},
      {R"({"hits":[null,"c41d9e07"]})", "1. \n    ·   \n2. \n    ·   \n"},
      {R"({"hits":[]})", ""},
      {R"({"hits":{"text":"not a list"}})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hits);
    EXPECT_EQ(hits_of(c.hits), c.out);
  }
}

TEST(Hits, NumberingRestartsOnEveryCall) {
  const auto v = value(R"({"hits":[{"ref":"a"},{"ref":"b"}]})");
  const std::string twice = rendered([&](text::Rendering& out) {
    text::hits(out, text::list_field(v, "hits"));
    text::hits(out, text::list_field(v, "hits"));
  });
  EXPECT_EQ(twice, "1. \n    ·   a\n2. \n    ·   b\n1. \n    ·   a\n2. \n    ·   b\n");
}

TEST(Refs, ListsOnlyStringsAndNothingWithoutThem) {
  EXPECT_EQ(refs_of("deleted", R"({"refs":["c41d9e07","d00d1e55"]})"),
            "deleted c41d9e07, d00d1e55\n");
  EXPECT_EQ(refs_of("kept the user's", R"({"refs":[1,"a81c0d44",null,""]})"),
            "kept the user's a81c0d44, \n");
  EXPECT_EQ(refs_of("removed", R"({"refs":[1,2,{"ref":"c41d9e07"}]})"), "");
  EXPECT_EQ(refs_of("removed", R"({"refs":[]})"), "");
  EXPECT_EQ(refs_of("removed", R"({"refs":"c41d9e07"})"), "");
}

TEST(Refs, AppendsAfterWhatIsAlreadyThere) {
  const std::string after = rendered([](text::Rendering& out) {
    out += "kept";
    out.end_line();
    text::refs(out, "restored", text::list_field(value(R"({"r":["a81c0d44"]})"), "r"));
  });
  EXPECT_EQ(after, "kept\nrestored a81c0d44\n");
}

}  // namespace
