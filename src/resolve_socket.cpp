#include "resolve_socket.hpp"

#include "rpc/hints.hpp"
#include "util/path.hpp"

namespace driver {

std::expected<std::string, rpc::Failure> resolve_socket(const args::GlobalFlags& flags,
                                                        const Env& env) {
  if (flags.socket) {
    if (flags.dev) {
      return std::unexpected(rpc::Failure{
          "usage", "--socket and --dev both pick the socket; give one.", "Run: olvek --help"});
    }
    return *flags.socket;
  }
  if (!flags.dev && env.socket) return *env.socket;
  if (!env.data_dir) {
    return std::unexpected(rpc::Failure{"app_unreachable",
                                        "Can't find Olvek's data folder: HOME isn't set.",
                                        std::string(rpc::access_hint)});
  }
  const std::string app_folder = util::join_path(*env.data_dir, flags.dev ? "olvek-dev" : "olvek");
  return util::join_path(util::join_path(app_folder, "cli"), "cli.sock");
}

}  // namespace driver
