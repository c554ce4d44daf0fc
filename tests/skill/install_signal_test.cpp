// Signals during an installation, raised at a moment of the write phase in a child process: the
// temporary file goes with the process, which ends by the signal; an ignored signal stays
// ignored; the handlers stand only around the write phase. A file size limit (ulimit -f) met
// while writing sends SIGXFSZ itself, and leaves no cut-off copy.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

#include "install_fixture.hpp"
#include "skill/install.hpp"
#include "support/child.hpp"
#include "support/temp_dir.hpp"

namespace skill_test {
namespace {

using skill::Moment;

constexpr int cleaned_up[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1,
                              SIGUSR2, SIGALRM, SIGXFSZ, SIGVTALRM, SIGPROF};

// Every entry below `dir`, by relative path, one a line.
std::string listing(const fs::path& dir) {
  std::string text;
  for (const auto& [path, inode] : snapshot(dir)) text += path + "\n";
  return text;
}

// Installs `files` into `dir`, raising `signal` when `moment` comes for `path`.
std::expected<skill::Outcome, rpc::Failure> install_raising(const fs::path& dir, int signal,
                                                            Moment moment,
                                                            const std::string& path) {
  return skill::install(dir.string(), files, false, [=](Moment now, const std::string& at) {
    if (now == moment && at == path) ::raise(signal);
  });
}

void set_action(int signal, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  ::sigaction(signal, &action, nullptr);
}

void (*action_of(int signal))(int) {
  struct sigaction action{};
  ::sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

TEST(InstallSignal, SignalWhileWritingRemovesTheTemporaryAndEndsTheProcessByIt) {
  const struct {
    Moment moment;
    std::string left;  // below the skills folder after the signal
  } cases[] = {
      // The second file flushed under its temporary name, not yet in place.
      {Moment::FileFlushed, "main\nmain/SKILL.md\nstudy\n"},
      // In place already: nothing to remove, and the process still ends by the signal.
      {Moment::Placed, "main\nmain/SKILL.md\nstudy\nstudy/SKILL.md\n"},
  };
  for (const auto& c : cases) {
    for (const int signal : cleaned_up) {
      SCOPED_TRACE(std::string(::strsignal(signal)) + " at " +
                   std::to_string(static_cast<int>(c.moment)));
      support::TempDir temp;
      const std::string second = (temp.path() / "study/SKILL.md").string();
      const support::ChildEnd end = support::run_in_child([&](int) {
        set_action(signal, SIG_DFL);  // as a shell starts a command in the foreground
        return install_raising(temp.path(), signal, c.moment, second) ? 0 : 1;
      });
      EXPECT_TRUE(WIFSIGNALED(end.status)) << "status " << end.status;
      EXPECT_EQ(WTERMSIG(end.status), signal);
      EXPECT_EQ(listing(temp.path()), c.left);
    }
  }
}

TEST(InstallSignal, SignalIgnoredBeforeStaysIgnored) {
  for (const int signal : cleaned_up) {
    SCOPED_TRACE(::strsignal(signal));
    support::TempDir temp;
    const std::string second = (temp.path() / "study/SKILL.md").string();
    const std::string report = in_child([&] {
      set_action(signal, SIG_IGN);  // as nohup, or a shell for a background job
      const auto result = install_raising(temp.path(), signal, Moment::FileFlushed, second);
      return std::string(result && *result == skill::Outcome::Written ? "written" : "failed") +
             (action_of(signal) == SIG_IGN ? ", still ignored" : ", no longer ignored");
    });
    EXPECT_EQ(report, "written, still ignored");
    EXPECT_EQ(snapshot(temp.path()).size(), 6u);  // three folders, three files: no temporary
  }
}

// Room for the first file and all but the last byte of the second ("study skill\n"), so the
// second is cut off by the limit partway through.
constexpr rlim_t size_limit = 11;

void limit_file_size() {
  const struct rlimit limit{size_limit, size_limit};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(InstallSignal, FileSizeLimitEndsTheProcessWithoutACutOffCopy) {
  support::TempDir temp;
  const support::ChildEnd end = support::run_in_child([&](int) {
    set_action(SIGXFSZ, SIG_DFL);
    limit_file_size();
    return skill::install(temp.path().string(), files, false) ? 0 : 1;
  });
  EXPECT_TRUE(WIFSIGNALED(end.status)) << "status " << end.status;
  EXPECT_EQ(WTERMSIG(end.status), SIGXFSZ);
  EXPECT_EQ(listing(temp.path()), "main\nmain/SKILL.md\nstudy\n");
}

// With SIGXFSZ ignored the write fails instead, and the failure removes the copy as well.
TEST(InstallSignal, FileSizeLimitWithTheSignalIgnoredFailsWithoutACutOffCopy) {
  support::TempDir temp;
  const std::string report = in_child([&] {
    set_action(SIGXFSZ, SIG_IGN);
    limit_file_size();
    const auto result = skill::install(temp.path().string(), files, false);
    return std::string(result ? "written" : result.error().code) +
           (action_of(SIGXFSZ) == SIG_IGN ? ", still ignored" : ", no longer ignored");
  });
  EXPECT_EQ(report, "io_error, still ignored");
  EXPECT_EQ(listing(temp.path()), "main\nmain/SKILL.md\nstudy\n");
}

void callers_own(int) {}

constexpr std::size_t signal_count = std::size(cleaned_up);

// Which of the signals have the action they were given: "given", or "changed".
std::string actions(void (*const given[signal_count])(int)) {
  std::string text;
  for (std::size_t i = 0; i < signal_count; ++i) {
    text += std::string(i == 0 ? "" : " ") +
            (action_of(cleaned_up[i]) == given[i] ? "given" : "changed");
  }
  return text;
}

TEST(InstallSignal, HandlersStandOnlyAroundTheWritePhase) {
  support::TempDir temp;
  put(temp.path() / "main/SKILL.md", "main skill\n");  // compared, in the check phase
  const std::string report = in_child([&] {
    void (*given[signal_count])(int) = {};
    for (std::size_t i = 0; i < signal_count; ++i) {
      given[i] = i % 2 == 0 ? SIG_DFL : callers_own;
      set_action(cleaned_up[i], given[i]);
    }
    std::string seen;
    const auto result =
        skill::install(temp.path().string(), files, false, [&](Moment moment, const std::string&) {
          if (moment == Moment::OpenedToCompare) seen += "check: " + actions(given) + "\n";
          if (moment == Moment::BeforeFile) seen += "write: " + actions(given) + "\n";
        });
    return seen + (result ? "after: " : "failed: ") + actions(given) + "\n";
  });
  const auto all = [](const std::string& word) {
    std::string text;
    for (std::size_t i = 0; i < signal_count; ++i) text += (i == 0 ? "" : " ") + word;
    return text + "\n";
  };
  EXPECT_EQ(report, "check: " + all("given") + "write: " + all("changed") +
                        "write: " + all("changed") + "after: " + all("given"));
}

}  // namespace
}  // namespace skill_test
