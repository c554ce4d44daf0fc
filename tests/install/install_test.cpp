// Installing as a package build does: into a staging folder (DESTDIR) below a prefix. The files
// land where man and the shells look, olvek-dev is a relative link that reaches the development
// app, and the uninstall takes back exactly the installed files, never a folder. Installs into
// two prefixes are uninstalled one at a time, and a reinstall replaces a file, never rewrites it.
// A prefix round-trips whatever it holds, or is refused at once; an install stopped partway is
// uninstalled whole; a file never passes for a link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/contents.hpp"
#include "support/fake_app.hpp"
#include "support/launch.hpp"
#include "support/overstrike.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using support::contents;
using support::FakeApp;
using Words = std::vector<std::string>;

const std::string prefix = "/opt/olvek";

// Each installed file below the prefix, and where a link points.
struct Installed {
  std::string path;
  std::string link;  // empty for a regular file
};
const Installed installed[] = {
    {"bin/olvek", ""},
    {"bin/olvek-dev", "olvek"},
    {"share/man/man1/olvek.1", ""},
    {"share/man/man1/olvek-dev.1", ""},
    {"share/man/man1/olvek-status.1", ""},
    {"share/man/man1/olvek-search.1", ""},
    {"share/man/man1/olvek-read.1", ""},
    {"share/man/man1/olvek-pages.1", ""},
    {"share/man/man1/olvek-links.1", ""},
    {"share/man/man1/olvek-context.1", ""},
    {"share/man/man1/olvek-open.1", ""},
    {"share/man/man1/olvek-append.1", ""},
    {"share/man/man1/olvek-set.1", ""},
    {"share/man/man1/olvek-delete.1", ""},
    {"share/man/man1/olvek-revert.1", ""},
    {"share/man/man1/olvek-skill.1", ""},
    {"share/bash-completion/completions/olvek", ""},
    {"share/bash-completion/completions/olvek-dev", "olvek"},
    {"share/zsh/site-functions/_olvek", ""},
    {"share/fish/vendor_completions.d/olvek.fish", ""},
    {"share/fish/vendor_completions.d/olvek-dev.fish", "olvek.fish"},
};

support::Result cmake(Words args, const fs::path& destdir) {
  support::Launch launch;
  launch.program = OLVEK_CMAKE;
  launch.args = std::move(args);
  launch.env = {{"DESTDIR", destdir.string()}, {"PATH", "/usr/bin:/bin"}};
  launch.limit = std::chrono::seconds(120);
  return support::launch(launch);
}

const std::string build = OLVEK_BUILD_DIR;

support::Result install(const fs::path& destdir, const std::string& into) {
  return cmake({"--install", build, "--prefix", into, "--component", "olvek"}, destdir);
}

support::Result uninstall(const fs::path& destdir, const std::string& from) {
  return cmake({"-DBUILD_DIR=" + build, "-DPREFIX=" + from, "-P", OLVEK_UNINSTALL}, destdir);
}

// The manifest file of the install into `into` under `destdir`, found by its first line; empty
// when there is none.
fs::path manifest_file(const fs::path& destdir, const std::string& into) {
  const std::string header = "# Installed with DESTDIR=" + destdir.string() + " into " + into;
  for (const fs::directory_entry& entry : fs::directory_iterator(build)) {
    if (!entry.path().filename().string().starts_with("install_manifest-")) continue;
    std::ifstream in(entry.path());
    std::string line;
    if (std::getline(in, line) && line == header) return entry.path();
  }
  return {};
}

// The paths the manifest of the install into `into` under `destdir` lists, sorted.
std::vector<std::string> manifest(const fs::path& destdir, const std::string& into) {
  const fs::path file = manifest_file(destdir, into);
  if (file.empty()) return {};
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> paths;
  while (std::getline(in, line)) paths.push_back(line.substr(line.find(' ') + 1));
  std::ranges::sort(paths);
  return paths;
}

std::vector<std::string> listed_below(const std::string& into) {
  std::vector<std::string> listed;
  for (const Installed& file : installed) listed.push_back(into + "/" + file.path);
  std::ranges::sort(listed);
  return listed;
}

ino_t inode(const fs::path& file) {
  struct stat st{};
  EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
  return st.st_ino;
}

void expect_installed(const fs::path& root) {
  for (const Installed& file : installed) {
    SCOPED_TRACE(file.path);
    const fs::path path = root / file.path;
    if (file.link.empty()) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    } else {
      ASSERT_TRUE(fs::is_symlink(path));
      EXPECT_EQ(fs::read_symlink(path), file.link);
      EXPECT_TRUE(fs::exists(path));
    }
  }
  EXPECT_NE(fs::status(root / "bin/olvek").permissions() & fs::perms::owner_exec, fs::perms::none);
}

void expect_lints_clean(const fs::path& page) {
  const std::string mandoc = OLVEK_MANDOC;
  if (mandoc.empty() || mandoc.ends_with("-NOTFOUND")) {
    std::cout << "mandoc is not installed: the installed page is not linted\n";
    return;
  }
  support::Launch lint;
  lint.program = mandoc;
  lint.args = {"-T", "lint", "-W", "style", page.string()};
  const support::Result r = support::launch(lint);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out + r.err, "");
}

// `man olvek-dev` finds the page of olvek's second name and shows olvek's page through it, and
// `man olvek-search` the page of that command.
void expect_man_finds_pages(const fs::path& man_dir) {
  const std::string man = OLVEK_MAN;
  if (man.empty() || man.ends_with("-NOTFOUND")) {
    std::cout << "man is not installed: man olvek-dev is not tried\n";
    return;
  }
  for (const char* name : {"olvek-dev", "olvek-search"}) {
    support::Launch page;
    page.program = man;
    page.args = {"-M", man_dir.string(), name};
    page.env = {
        {"PATH", "/usr/bin:/bin"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}, {"MANWIDTH", "80"}};
    const support::Result r = support::launch(page);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string shown = support::without_overstrike(r.out);
    EXPECT_NE(shown.find(name), std::string::npos) << r.out;
    EXPECT_NE(shown.find("SYNOPSIS"), std::string::npos) << r.out;
  }
}

// olvek-dev from the installed folder talks to the development app below HOME; olvek, beside
// it, to the app's own socket, where nothing listens.
void expect_dev_name_reaches_dev_app(const fs::path& root) {
  const support::TempDir home;
  const fs::path dev_socket = home.path() / "Library/Application Support/olvek-dev/cli/cli.sock";
  fs::create_directories(dev_socket.parent_path());
  const std::string result = R"({"appVersion":"1.4.2","today":"2026-12-08","tz":"UTC"})";
  FakeApp app(dev_socket, FakeApp::answering(result));

  support::Launch dev;
  dev.program = (root / "bin/olvek-dev").string();
  dev.args = {"status"};
  dev.env = {{"HOME", home.path().string()}};
  const support::Result r = support::launch(dev);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, result + "\n");
  app.wait_closed();
  ASSERT_EQ(app.lines_read().size(), 2u);
  EXPECT_TRUE(app.lines_read()[1].find(R"("method":"status")") != std::string::npos);

  support::Launch plain = dev;
  plain.program = (root / "bin/olvek").string();
  EXPECT_EQ(support::launch(plain).exit_code, 2);
}

// The page as the Mac's man pipes it, bold and underlined, one- and two-byte characters.
TEST(ManOverstrike, IsTakenOffWholeCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"S\bSY\bYN\bN", "SYN"},
      {"_\bP_\bA_\bT_\bH", "PATH"},
      {"\xC3\xA9\b\xC3\xA9t_\b\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"plain\n", "plain\n"},
  };
  for (const auto& [piped, shown] : cases)
    EXPECT_EQ(support::without_overstrike(piped), shown) << piped;
}

// Whether every installed file below `root` is gone, the folders left.
void expect_all_removed(const fs::path& root) {
  for (const Installed& file : installed) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / file.path))) << file.path;
  }
  EXPECT_TRUE(fs::is_directory(root / "bin"));
}

// One test, since its steps build on each other and share the build's component manifest.
TEST(PackageInstall, InstallsRunsAndUninstallsExactlyItsFiles) {
  const support::TempDir stage;
  const fs::path root = stage.path() / prefix.substr(1);
  // Files of other packages in the shared folders, which the uninstall must leave alone.
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share/man/man1");
  std::ofstream(root / "bin/other") << "x";
  std::ofstream(root / "share/man/man1/other.1") << "x";

  const support::Result installed_it = install(stage.path(), prefix);
  ASSERT_EQ(installed_it.exit_code, 0) << installed_it.out << installed_it.err;
  expect_installed(root);
  EXPECT_EQ(manifest(stage.path(), prefix), listed_below(prefix));
  expect_lints_clean(root / "share/man/man1/olvek.1");
  expect_man_finds_pages(root / "share/man");
  expect_dev_name_reaches_dev_app(root);

  const support::Result removed = uninstall(stage.path(), prefix);
  ASSERT_EQ(removed.exit_code, 0) << removed.out << removed.err;
  expect_all_removed(root);
  EXPECT_TRUE(fs::exists(root / "bin/other"));
  EXPECT_TRUE(fs::exists(root / "share/man/man1/other.1"));
  for (const char* folder : {"bin", "share/man/man1", "share/bash-completion/completions",
                             "share/zsh/site-functions", "share/fish/vendor_completions.d"}) {
    EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
  }
}

// Two prefixes, as `make install PREFIX=...` twice: each keeps its own manifest, so the first is
// removed after the second was installed, file by file, and the second is left whole. A file
// changed since the install isn't the install's any more and stays.
TEST(PackageInstall, UninstallsOnePrefixOfTwo) {
  const support::TempDir top;
  const std::string first = (top.path() / "first").string();
  const std::string second = (top.path() / "second").string();
  for (const std::string& into : {first, second}) {
    const support::Result r = install("", into);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  }
  EXPECT_EQ(manifest("", first), listed_below(first));
  std::ofstream(fs::path(first) / "share/zsh/site-functions/_olvek", std::ios::app) << "# mine\n";

  const support::Result r = uninstall("", first);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  for (const Installed& file : installed) {
    const bool changed = file.path == "share/zsh/site-functions/_olvek";
    EXPECT_EQ(fs::exists(fs::symlink_status(fs::path(first) / file.path)), changed) << file.path;
  }
  EXPECT_NE(r.err.find("_olvek has changed since the install; left alone"), std::string::npos)
      << r.err;
  EXPECT_TRUE(manifest("", first).empty());
  expect_installed(second);
  EXPECT_EQ(manifest("", second), listed_below(second));
  ASSERT_EQ(uninstall("", second).exit_code, 0);
  EXPECT_TRUE(fs::is_directory(fs::path(second) / "bin"));
}

// An install over an older file puts a new file in its place: whoever still has the old one
// open (a running program, the kernel's signature cache) keeps its bytes, as a link to it shows.
TEST(PackageInstall, ReplacesAChangedFileWithANewOne) {
  const support::TempDir top;
  const std::string into = (top.path() / "usr").string();
  ASSERT_EQ(install("", into).exit_code, 0);
  const fs::path program = fs::path(into) / "bin/olvek";
  const std::string built = contents(program);
  std::ofstream(program, std::ios::trunc) << "an older olvek";
  const fs::path older = top.path() / "older";
  fs::create_hard_link(program, older);
  const ino_t before = inode(program);

  const support::Result r = install("", into);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(inode(program), before);
  EXPECT_EQ(contents(program), built);
  EXPECT_EQ(contents(older), "an older olvek");
  EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(program.parent_path()))
    left.push_back(e.path().filename().string());
  std::ranges::sort(left);
  EXPECT_EQ(left, (std::vector<std::string>{"olvek", "olvek-dev"}));
  ASSERT_EQ(uninstall("", into).exit_code, 0);
}

// A prefix's path is recorded whole, whatever it holds that a CMake list, a regular expression
// or a macro would take apart: each file is uninstalled from where it was installed.
TEST(PackageInstall, RoundTripsAPrefixWithSpacesOrABracket) {
  for (const char* name : {"with space", "two  spaces at end ", "br[acket", "close]d", "${HOME}"}) {
    SCOPED_TRACE(name);
    const support::TempDir top;
    const std::string into = (top.path() / name / "usr").string();
    const support::Result r = install("", into);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    expect_installed(into);
    EXPECT_EQ(manifest("", into), listed_below(into));
    const support::Result removed = uninstall("", into);
    EXPECT_EQ(removed.exit_code, 0) << removed.out << removed.err;
    expect_all_removed(into);
    EXPECT_TRUE(manifest_file("", into).empty());
  }
}

// A ";" or a line feed would split the path in the manifest: the install refuses such a prefix
// before it writes anything, and says so.
TEST(PackageInstall, RefusesAPrefixItCantRecord) {
  for (const char* name : {"semi;colon", "line\nfeed"}) {
    SCOPED_TRACE(name);
    const support::TempDir top;
    const support::Result r = install("", (top.path() / name).string());
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("can't be recorded for the uninstall"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(top.path()));
  }
}

// An install stopped by something in its way has listed the files it placed already, so the
// uninstall takes them back; the failure names what was in the way.
TEST(PackageInstall, AnInstallStoppedPartwayIsUninstalledWhole) {
  const support::TempDir top;
  const std::string into = (top.path() / "usr").string();
  const fs::path blocker = fs::path(into) / "share/man/man1/.olvek.1.installing";
  fs::create_directories(blocker);
  const support::Result r = install("", into);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.err.find("a folder is in the way at " + blocker.string()), std::string::npos)
      << r.err;
  EXPECT_EQ(manifest("", into),
            (std::vector<std::string>{into + "/bin/olvek", into + "/bin/olvek-dev"}));

  const support::Result removed = uninstall("", into);
  EXPECT_EQ(removed.exit_code, 0) << removed.out << removed.err;
  expect_all_removed(into);
  EXPECT_TRUE(fs::is_directory(blocker));
}

// A regular file put where the install made a link is not the link, whatever bytes it holds:
// the link's target, or "link " and it.
TEST(PackageInstall, AFileInPlaceOfALinkIsLeftAlone) {
  for (const char* bytes : {"olvek", "link olvek"}) {
    SCOPED_TRACE(bytes);
    const support::TempDir top;
    const std::string into = (top.path() / "usr").string();
    ASSERT_EQ(install("", into).exit_code, 0);
    const fs::path dev = fs::path(into) / "bin/olvek-dev";
    fs::remove(dev);
    std::ofstream(dev) << bytes;
    const support::Result r = uninstall("", into);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(contents(dev), bytes);
    EXPECT_NE(r.err.find("olvek-dev has changed since the install; left alone"), std::string::npos)
        << r.err;
  }
}

// The SHA-256 of `bytes`, as CMake computes it.
std::string sha256(const std::string& bytes, const fs::path& scratch) {
  std::ofstream(scratch, std::ios::trunc) << bytes;
  const support::Result r = cmake({"-E", "sha256sum", scratch.string()}, "");
  return r.out.substr(0, r.out.find(' '));
}

// A manifest written before a fingerprint named its kind holds the bare SHA-256 of a file's
// bytes or of "link <target>": it is still read, and the files it lists are removed.
TEST(PackageInstall, ReadsAManifestOfTheEarlierForm) {
  const support::TempDir top;
  const std::string into = (top.path() / "usr").string();
  ASSERT_EQ(install("", into).exit_code, 0);
  const fs::path file = manifest_file("", into);
  std::string text = "# Installed with DESTDIR= into " + into + "\n";
  for (const Installed& installed_file : installed) {
    const fs::path path = fs::path(into) / installed_file.path;
    const std::string bytes =
        installed_file.link.empty() ? contents(path) : "link " + installed_file.link;
    text += sha256(bytes, top.path() / "scratch") + " " + path.string() + "\n";
  }
  std::ofstream(file, std::ios::trunc) << text;

  const support::Result r = uninstall("", into);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  expect_all_removed(into);
}

}  // namespace
