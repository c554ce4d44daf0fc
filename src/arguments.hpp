#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "args/parse.hpp"

namespace driver {

// The argument list of one run, as main gathers it from the raw argument vector.
struct Arguments {
  std::vector<std::string> words;      // after the program path; "--dev" first for olvek-dev
  std::optional<args::Usage> refusal;  // a word or the program path that isn't UTF-8
};

// `argv` is the raw vector, program path first (possibly missing).
Arguments arguments(std::span<const char* const> argv);

}  // namespace driver
