#pragma once

#include <expected>
#include <string>

#include "args/parse.hpp"
#include "env.hpp"
#include "rpc/failure.hpp"

namespace driver {

// The path of the app's socket: --socket, else (without --dev) OLVEK_SOCKET, else the default
// below the data folder. Fails with usage (--socket with --dev) or app_unreachable (no HOME).
std::expected<std::string, rpc::Failure> resolve_socket(const args::GlobalFlags& flags,
                                                        const Env& env);

}  // namespace driver
