#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "arguments.hpp"
#include "env.hpp"
#include "run.hpp"

int main(int argc, char** argv) {
  // A reader that goes away early (such as head) must not end the process by a signal.
  ::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  const Arguments args = arguments({argv, static_cast<std::size_t>(argc)});
  const Env env = make_env(std::getenv("HOME"), std::getenv("OLVEK_SOCKET"), ::isatty(1) == 1,
                           ::isatty(0) == 1);
  return run(args, env, 0, std::cout, std::cerr);
}
