#include "shell.hpp"

#include <filesystem>

namespace standin_test {

support::Result in_shell(const std::string& script, std::map<std::string, std::string> env) {
  support::Launch job;
  job.program = "/bin/sh";
  job.args = {"-c", script};
  env["PATH"] = std::filesystem::path(OLVEK_BINARY).parent_path().string() + ":/usr/bin:/bin";
  job.env = std::move(env);
  return support::launch(job);
}

support::Result in_shell(const StandIn& standin, const std::string& script) {
  return in_shell(
      script, {{"OLVEK_SOCKET", standin.socket().string()}, {"HOME", standin.folder().string()}});
}

}  // namespace standin_test
