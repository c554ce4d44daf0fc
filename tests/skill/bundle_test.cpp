#include "skill/bundle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/contents.hpp"

namespace {

std::string skills_file(std::string_view relative) {
  return support::contents(std::filesystem::path(OLVEK_SKILLS_DIR) / relative);
}

TEST(Bundle, EachTextIsItsFileUnderSkillsByteForByte) {
  ASSERT_EQ(skill::bundle().size(), 7u);
  for (const skill::SkillFile& file : skill::bundle()) {
    SCOPED_TRACE(file.path);
    EXPECT_EQ(file.text, skills_file(file.path));
    EXPECT_TRUE(file.text.ends_with('\n'));
  }
}

TEST(Bundle, MainSkillComesFirst) { EXPECT_EQ(skill::bundle().front().path, "olvek/SKILL.md"); }

TEST(Bundle, EveryPathStaysInsideItsSkillFolder) {
  for (const skill::SkillFile& file : skill::bundle()) {
    SCOPED_TRACE(file.path);
    EXPECT_NE(file.path.find('/'), std::string_view::npos);
    EXPECT_FALSE(file.path.starts_with('/'));
    std::string_view rest = file.path;
    while (!rest.empty()) {
      const std::string_view component = rest.substr(0, rest.find('/'));
      EXPECT_NE(component, ".");
      EXPECT_NE(component, "..");
      EXPECT_FALSE(component.empty());
      rest.remove_prefix(std::min(rest.size(), component.size() + 1));
    }
  }
}

TEST(Bundle, NamesEachSkillOnceInOrder) {
  EXPECT_EQ(skill::names(), (std::vector<std::string_view>{"olvek", "olvek-learning"}));
}

TEST(Bundle, SkillFrontMatterIsExact) {
  struct Case {
    std::string_view path;
    std::string name;
    std::string description;
  };
  const Case cases[] = {
      {"olvek/SKILL.md", "olvek",
       "Read, search and add to the user's Olvek notes (an outliner of pages and bullets, with "
       "daily journal pages) through the olvek command, which talks to the running Olvek app. Use "
       "when the user asks about something they wrote, planned, decided or saved in their notes "
       "or journal, says \"my notes\", \"in Olvek\", or refers to \"this\", \"here\" or \"what "
       "I'm looking at\" while Olvek is open, asks you to find and show them a note, or asks you "
       "to add a note, task or summary to their journal or a page."},
      {"olvek-learning/SKILL.md", "olvek-learning",
       "Study methods that work from the user's own Olvek notes. Use when the user wants to "
       "learn, review, test themselves, or check their understanding of something they wrote in "
       "Olvek. Examples are \"quiz me on [[Kubernetes]]\", \"Feynman check on this page\", \"why "
       "does this hold?\", \"run my review\", and \"help me study my notes on spaced "
       "repetition\". Works best when the olvek skill and the olvek command are installed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto file = std::ranges::find(skill::bundle(), c.path, &skill::SkillFile::path);
    ASSERT_NE(file, skill::bundle().end());
    const std::string front =
        "---\nname: " + c.name + "\ndescription: " + c.description + "\n---\n\n";
    EXPECT_EQ(file->text.substr(0, front.size()), front);
  }
}

TEST(Bundle, MethodFilesStartWithTheirTitle) {
  for (const skill::SkillFile& file : skill::bundle().subspan(2)) {
    SCOPED_TRACE(file.path);
    EXPECT_TRUE(file.text.starts_with("# "));
  }
}

}  // namespace
