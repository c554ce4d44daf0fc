#include "env.hpp"

#include "util/path.hpp"
#include "util/utf8.hpp"

namespace driver {

Env make_env(const char* home, const char* socket, bool stdout_is_terminal,
             bool stdin_is_terminal) {
  Env env;
  if (home != nullptr && *home != '\0') {
    env.home = home;
    if (util::utf8_valid(home)) env.data_dir = util::join_path(home, "Library/Application Support");
  }
  if (socket != nullptr && *socket != '\0' && util::utf8_valid(socket)) env.socket = socket;
  env.stdout_is_terminal = stdout_is_terminal;
  env.stdin_is_terminal = stdin_is_terminal;
  return env;
}

}  // namespace driver
