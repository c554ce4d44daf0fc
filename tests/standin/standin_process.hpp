#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/posix.hpp"
#include "support/temp_dir.hpp"

namespace standin_test {

// The date every stand-in in these tests takes as today.
inline constexpr const char* test_today = "2026-10-15";

// A notebook for a stand-in to serve: the file it starts from and the date it takes as today.
struct Notes {
  std::filesystem::path file = STANDIN_TEST_NOTES;
  std::string today = test_today;
};

// The sample notebook that the help texts, the skills and the tour are written against.
inline Notes sample_notes() { return {STANDIN_SAMPLE_NOTES, "2026-12-03"}; }

// A running olvek-standin on a copy of a notebook (the test notebook unless told), at a
// socket in a fresh folder. Stopped with SIGTERM (and waited for) when destroyed.
class StandIn {
 public:
  // Returns once it accepts connections. `socket` defaults to one in its folder;
  // `extra_env` holds NAME=value words beside the date and zone every stand-in here gets.
  explicit StandIn(std::vector<std::string> extra_args = {},
                   std::optional<std::filesystem::path> socket = {}, Notes notes = {},
                   std::vector<std::string> extra_env = {});
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  const std::filesystem::path& socket() const { return m_socket; }
  const std::filesystem::path& notes() const { return m_notes; }
  const std::filesystem::path& folder() const { return m_dir.path(); }
  pid_t pid() const { return m_pid; }

  // Sends SIGTERM and returns the exit status once it has ended.
  int stop();

 private:
  support::TempDir m_dir;
  std::filesystem::path m_socket;
  std::filesystem::path m_notes;
  pid_t m_pid = -1;
  std::unique_ptr<support::ChildTie> m_tie;
};

// Runs olvek-standin to its end with these arguments; its exit status and stderr.
struct Ended {
  int status = -1;
  std::string err;
};
Ended run_standin(const std::vector<std::string>& args,
                  std::chrono::seconds limit = std::chrono::seconds(10));

}  // namespace standin_test
