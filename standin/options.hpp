#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace standin {

struct Options {
  std::filesystem::path notes;
  std::filesystem::path socket;  // the tool's default path when not given
  bool save = false;
  bool no_index = false;
  std::chrono::seconds idle{30};
  bool help = false;
};

inline constexpr const char* usage_text =
    "Usage: olvek-standin --notes FILE [--socket PATH] [--save] [--no-index] [--idle-timeout "
    "SECONDS]\n"
    "\n"
    "Plays the Olvek app on its socket, so that olvek can be used without it.\n"
    "  --notes FILE            the notebook to serve (JSON)\n"
    "  --socket PATH           where to listen (default: the path olvek connects to)\n"
    "  --save                  write changes back to FILE (otherwise they stay in memory)\n"
    "  --no-index              act as if the search index were missing (index_missing)\n"
    "  --idle-timeout SECONDS  drop a client silent for this long (default 30)\n"
    "Ends on SIGINT or SIGTERM; SIGUSR1 plays the user pressing Stop.\n";

// The budget of unanswered bytes: OLVEK_STANDIN_BUFFER_BUDGET, a number of bytes, when it is
// set (tests show what happens beyond the budget with small numbers), else `fallback`. Fails
// with a message for a person.
std::expected<std::size_t, std::string> buffer_budget(const char* bytes, std::size_t fallback);

// Reads the command line (without the program name). `home` is $HOME, for the default
// socket path. Fails with a message for a person.
std::expected<Options, std::string> parse_options(const std::vector<std::string>& args,
                                                  const char* home);

}  // namespace standin
