#pragma once

#include <functional>
#include <string>

namespace support {

// How a child process ended: its wait status and all it wrote to the pipe it was given.
struct ChildEnd {
  int status = -1;
  std::string output;
};

// Runs `body` in a forked child with the write end of a pipe; the child ends with the code
// `body` returns, without running this process's exit handlers.
ChildEnd run_in_child(const std::function<int(int out)>& body);

}  // namespace support
