#pragma once

#include <string>
#include <string_view>

#include "docgen/grammar.hpp"

namespace docgen {

// The file name of a command's own page: "olvek-search.1", found by `man olvek-search`.
std::string command_page_name(const CommandDoc& command);

// The page of one command in mdoc, dated `date` (YYYY-MM-DD): its synopsis and text from its
// help, its flags from the rows, the flags of every command, the exit status and examples.
std::string command_page(const Grammar& grammar, const CommandDoc& command, std::string_view date);

}  // namespace docgen
