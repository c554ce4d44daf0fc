#include "shell.hpp"

#include <filesystem>

#include "support/shells.hpp"

namespace standin_test {

std::string olvek_first_path() {
  // An OLVEK_BINARY of /b/olvek gives "/b:/usr/bin:/bin".
  return std::filesystem::path(OLVEK_BINARY).parent_path().string() + ":/usr/bin:/bin";
}

support::Result in_shell(const std::string& script, std::map<std::string, std::string> env) {
  // Replaces any PATH the caller passed; `env` is a copy, so the caller's map is unchanged.
  env["PATH"] = olvek_first_path();
  return support::run_shell("/bin/sh", {}, script, "/nonexistent", env);
}

support::Result in_shell(const StandIn& standin, const std::string& script) {
  return in_shell(
      script, {{"OLVEK_SOCKET", standin.socket().string()}, {"HOME", standin.folder().string()}});
}

}  // namespace standin_test
