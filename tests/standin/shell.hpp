#pragma once

#include <map>
#include <string>

#include "standin_process.hpp"
#include "support/launch.hpp"

namespace standin_test {

// A PATH with the built olvek first, then the system's plain one.
std::string olvek_first_path();

// Runs `script` with `/bin/sh -c`, as an agent's shell runs a command it was given: olvek
// first on the PATH, and `env` besides.
support::Result in_shell(const std::string& script, std::map<std::string, std::string> env);

// The same against this stand-in: its socket in OLVEK_SOCKET, its folder as HOME.
support::Result in_shell(const StandIn& standin, const std::string& script);

}  // namespace standin_test
