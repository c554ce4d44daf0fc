// Installing as a package build does: into a staging folder (DESTDIR) below a prefix. The files
// land where man and the shells look, olvek-dev is a relative link that reaches the development
// app, and the uninstall takes back exactly the installed files, never a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fake_app.hpp"
#include "support/launch.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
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

std::vector<std::string> manifest(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::ranges::sort(lines);
  return lines;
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

// One test, since its steps build on each other and share the build's component manifest.
TEST(PackageInstall, InstallsRunsAndUninstallsExactlyItsFiles) {
  const support::TempDir stage;
  const fs::path root = stage.path() / prefix.substr(1);
  // Files of other packages in the shared folders, which the uninstall must leave alone.
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share/man/man1");
  std::ofstream(root / "bin/other") << "x";
  std::ofstream(root / "share/man/man1/other.1") << "x";

  const std::string build = OLVEK_BUILD_DIR;
  const support::Result install =
      cmake({"--install", build, "--prefix", prefix, "--component", "olvek"}, stage.path());
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  expect_installed(root);
  std::vector<std::string> listed;
  for (const Installed& file : installed) listed.push_back(prefix + "/" + file.path);
  std::ranges::sort(listed);
  const fs::path manifest_file = fs::path(build) / "install_manifest_olvek.txt";
  EXPECT_EQ(manifest(manifest_file), listed);
  expect_lints_clean(root / "share/man/man1/olvek.1");
  expect_dev_name_reaches_dev_app(root);

  const support::Result uninstall =
      cmake({"-DMANIFEST=" + manifest_file.string(), "-P", OLVEK_UNINSTALL}, stage.path());
  ASSERT_EQ(uninstall.exit_code, 0) << uninstall.out << uninstall.err;
  for (const Installed& file : installed) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / file.path))) << file.path;
  }
  EXPECT_TRUE(fs::exists(root / "bin/other"));
  EXPECT_TRUE(fs::exists(root / "share/man/man1/other.1"));
  for (const char* folder : {"bin", "share/man/man1", "share/bash-completion/completions",
                             "share/zsh/site-functions", "share/fish/vendor_completions.d"}) {
    EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
  }
}

}  // namespace
