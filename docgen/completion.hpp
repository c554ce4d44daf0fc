#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "docgen/grammar.hpp"

namespace docgen {

// The completion files, generated from the command table so that no flag can be missing:
// commands in table order, each command's flags with their short forms, "install" after
// skill, file names after --socket and folder names after --dir. olvek-dev completes the
// same, less the flags that pick the socket, which it refuses.

// For bash 3.2 (macOS's /bin/bash) and later: defines _olvek and registers it for olvek and
// olvek-dev.
std::string bash_completion(const Grammar& grammar);

// For zsh: the body of _olvek, for a folder on $fpath.
std::string zsh_completion(const Grammar& grammar);

// For fish: the completions of olvek and olvek-dev.
std::string fish_completion(const Grammar& grammar);

// `text` with its one `placeholder` replaced by `value`.
std::string replaced(std::string text, std::string_view placeholder, std::string_view value);

// `words` separated by single spaces.
std::string spaced(const std::vector<std::string>& words);

// Every flag that takes a value: the global ones, then each command flag once.
std::vector<const FlagDoc*> value_flags(const Grammar& grammar);

}  // namespace docgen
