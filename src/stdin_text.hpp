#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "rpc/failure.hpp"

namespace driver {

// The text of `append -` or `set <ref> -`: all of standard input (descriptor `in`), less one
// final line ending. Fails with usage when stdin is a terminal, unreadable, larger than
// util::max_message_size, not UTF-8 or blank.
std::expected<std::string, rpc::Failure> read_stdin_text(std::string_view command,
                                                         bool stdin_is_terminal, int in);

}  // namespace driver
