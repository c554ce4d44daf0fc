// The page titles the completions offer: read out of a result by awk, in each awk there is
// (the Mac's is the one true awk), every escape decoded, nothing from a document that isn't
// whole; and the tool ended by the bounded run when its app never answers.
#include "docgen/page_titles.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_app.hpp"
#include "support/shells.hpp"
#include "support/temp_dir.hpp"

namespace {

// Each awk found when the build was configured.
std::vector<std::string> awks() {
  std::vector<std::string> out;
  for (const char* configured : {OLVEK_AWK, OLVEK_ONE_TRUE_AWK, OLVEK_GAWK, OLVEK_MAWK}) {
    const std::string path = support::found(configured);
    if (!path.empty()) out.push_back(path);
  }
  return out;
}

// The titles awk at `awk` prints for `json`, with quote=1 when `for_bash`.
std::string titles(const std::string& awk, const std::string& json, bool for_bash = false) {
  support::Launch launch;
  launch.program = awk;
  launch.args = {"-v", for_bash ? "quote=1" : "quote=0", std::string(docgen::titles_awk())};
  launch.env = {{"LC_ALL", "C"}};
  launch.input = json;
  const support::Result r = support::launch(launch);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return r.out;
}

TEST(PageTitles, ReadsOnlyTheTitlesOfPagesOrHitsAndDecodesEveryEscape) {
  struct Case {
    std::string json, titles;
  };
  const Case cases[] = {
      {R"({"pages":[{"ref":"a1","title":"Berlin plans"},{"title":"2026-12-03","journal":true}],"today":"x"})",
       "Berlin plans\n2026-12-03\n"},
      // A hit's own text and title are not the page's title.
      {R"({"hits":[{"text":"t","title":"no","page":{"ref":"d9","title":"Moving"}}],"total":1})",
       "Moving\n"},
      {R"({"pages":[{"title":"q\" b\\ s\/ d$ \u00fc \u20AC \ud83d\ude00"}]})",
       "q\" b\\ s/ d$ \xc3\xbc \xe2\x82\xac \xf0\x9f\x98\x80\n"},
      {R"({"pages":[{"title":"as is: Zürich"}]})", "as is: Zürich\n"},
      // Titles elsewhere, and a member named like one below another.
      {R"({"page":{"title":"no"},"x":{"pages":[{"title":"no"}]},"pages":[{"t":{"title":"no"}}]})",
       ""},
      // A control character, as itself or escaped, a C1 control, a lone or reversed surrogate.
      {"{\"pages\":[{\"title\":\"a\\nb\"},{\"title\":\"tab\\t\"},{\"title\":\"raw\x01\"},"
       "{\"title\":\"\\u0085\"},{\"title\":\"\\ud800 x\"},{\"title\":\"\\udc00\\ud800\"},"
       "{\"title\":\"\\u007f\"},{\"title\":\"kept\"}]}",
       "kept\n"},
      // Not whole JSON, an error, and no document: nothing.
      {R"({"pages":[{"title":"cut"})", ""},
      {R"({"pages":[{"title":"one"}]} trailing)", ""},
      {R"({"error":{"code":"app_unreachable","message":"x"}})", ""},
      {"", ""},
      {" \n{ \"pages\" : [ { \"n\" : -1.5e3 , \"b\" : [true, false, null], \"title\" : \"spaced\" "
       "} ] }\n",
       "spaced\n"},
  };
  const std::vector<std::string> found = awks();
  if (found.empty()) GTEST_SKIP() << "no awk is installed";
  for (const std::string& awk : found) {
    for (const Case& c : cases) EXPECT_EQ(titles(awk, c.json), c.titles) << awk << ": " << c.json;
  }
}

// For bash, each title comes with a word that bash reads back as it: a backslash before every
// character that would mean more, none before a letter of another script.
TEST(PageTitles, GivesBashAWordItReadsAsTheTitle) {
  const std::string bash = support::found(OLVEK_BASH);
  const std::vector<std::string> found = awks();
  if (found.empty() || bash.empty()) GTEST_SKIP() << "no awk or bash is installed";
  const std::string title = "Zürich \"q\" $HOME a\\b `x` 'y' ~/*?[]!#&;|<>(){}=:";
  for (const std::string& awk : found) {
    const std::string line = titles(
        awk, R"({"pages":[{"title":"Zürich \"q\" $HOME a\\b `x` 'y' ~/*?[]!#&;|<>(){}=:"}]})",
        true);
    ASSERT_EQ(line.substr(0, line.find('\t')), title) << awk;
    const std::string word = line.substr(line.find('\t') + 1, line.size() - line.find('\t') - 2);
    EXPECT_EQ(word.find(' '), word.find("\\ ") + 1) << word;
    EXPECT_NE(word.find("Zürich"), std::string::npos) << word;
    const support::Result r = support::run_shell(bash, {}, "printf %s " + word);
    EXPECT_EQ(r.out, title) << awk << ": " << word;
  }
}

TEST(PageTitles, HoldsNoQuoteAShellWouldEndAt) {
  EXPECT_EQ(docgen::titles_awk().find('\''), std::string_view::npos);
  EXPECT_EQ(docgen::bounded_run_sh().find('\''), std::string_view::npos);
  EXPECT_EQ(docgen::bounded_run_sh().find('\\'), std::string_view::npos);
}

// The tool against an app that accepts and never answers would wait its 12 seconds; the bounded
// run ends it long before the launch's limit, with nothing written.
TEST(PageTitles, EndsTheToolWhenTheAppNeverAnswers) {
  const support::TempDir dir;
  const std::filesystem::path socket = dir.path() / "cli.sock";
  support::FakeApp app(socket, {support::FakeApp::stall()});
  support::Launch launch;
  launch.program = "/bin/sh";
  launch.args = {"-c",    std::string(docgen::bounded_run_sh()), "sh", "0.3", OLVEK_BINARY, "pages",
                 "--json"};
  launch.env = {{"OLVEK_SOCKET", socket.string()}, {"PATH", "/usr/bin:/bin"}};
  launch.limit = std::chrono::seconds(6);
  const support::Result r = support::launch(launch);
  EXPECT_LT(r.exit_code, 128) << "the launch's limit ended it";
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_TRUE(app.accepted());
}

// An app that answers is waited for, and its result comes through whole.
TEST(PageTitles, PassesOnTheResultOfAnAppThatAnswers) {
  const support::TempDir dir;
  const std::filesystem::path socket = dir.path() / "cli.sock";
  const std::string result =
      R"({"pages":[{"title":"Berlin plans"}],"today":"2026-12-08","tz":"UTC"})";
  support::FakeApp app(socket, support::FakeApp::answering(result));
  support::Launch launch;
  launch.program = "/bin/sh";
  // A bound far beyond any answer's time, so that a slow build on a loaded machine still passes.
  launch.args = {"-c",    std::string(docgen::bounded_run_sh()), "sh", "30", OLVEK_BINARY, "pages",
                 "--json"};
  launch.env = {{"OLVEK_SOCKET", socket.string()}, {"PATH", "/usr/bin:/bin"}};
  const support::Result r = support::launch(launch);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, result + "\n");
}

}  // namespace
