#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/launch.hpp"

namespace support {

// The path of a program found when the build was configured, or empty. The -NOTFOUND value
// of a program CMake didn't find reads as empty too.
std::string found(std::string_view configured);

// `script` run by the shell at `shell` with -c, in an environment of HOME and a plain PATH
// alone, with `extra_env` over them.
Launch shell_launch(const std::string& shell, std::vector<std::string> options,
                    const std::string& script, const std::string& home = "/nonexistent",
                    const std::map<std::string, std::string>& extra_env = {});

// That launch, run.
Result run_shell(const std::string& shell, std::vector<std::string> options,
                 const std::string& script, const std::string& home = "/nonexistent",
                 const std::map<std::string, std::string>& extra_env = {});

// A word in single quotes, for bash and zsh.
std::string single_quoted(std::string_view word);

}  // namespace support
