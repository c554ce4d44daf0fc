#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace support {

// One run of the built olvek program.
struct Launch {
  std::vector<std::string> args;
  std::string program = OLVEK_BINARY;
  std::optional<std::string> argv0;        // the program path the process sees; default: program
  std::map<std::string, std::string> env;  // the whole environment
  std::string input;                       // written to a piped stdin, which is then closed
  bool stdin_terminal = false;             // stdin a pseudo-terminal (nothing is typed on it)
  bool stdout_terminal = false;            // stdout a raw pseudo-terminal
  bool stdout_broken = false;              // stdout a pipe whose reader is already gone
  bool stdout_nonblocking = false;         // stdout a pipe left non-blocking, as a parent may
  std::optional<int> stdout_pipe_size;     // the stdout pipe's capacity in bytes (Linux only)
  std::size_t stdout_read_size = 65536;    // the most one read of stdout takes
  bool stdout_read_after_exit = false;     // nothing read of stdout until the program has ended
  std::optional<std::size_t> stdout_read_limit;  // the reader goes once it has this many bytes
  std::optional<std::string> stdout_file;        // stdout this file (/dev/full, say), not a pipe
  bool stdout_read_only = false;                 // stdout_file opened for reading only: writes fail
  std::optional<std::size_t> memory_limit;       // the child's address space, in bytes (Linux)
  std::chrono::seconds limit{40};                // killed after this, so a hang fails the test
};

struct Result {
  std::string out;
  std::string err;
  int exit_code = -1;  // 128 + the signal when killed by one
};

Result launch(const Launch& launch);

}  // namespace support
