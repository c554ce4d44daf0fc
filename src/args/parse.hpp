#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "args/command.hpp"

namespace args {

enum class Format { None, Json, Text };

// What the driver needs even from a command line that fails to parse.
struct GlobalFlags {
  std::optional<std::string> socket;
  bool dev = false;
  Format format = Format::None;
};

// The command flags of one invocation; every field starts absent or false.
struct Opts {
  std::optional<std::uint64_t> limit;
  std::optional<std::uint64_t> max_chars;
  std::optional<std::uint64_t> depth;
  std::optional<std::uint64_t> backlinks;
  std::optional<std::string> page;
  std::optional<std::string> cursor;
  std::optional<std::string> under;
  std::optional<std::string> if_updated;
  std::optional<std::string> session;
  std::optional<std::string> dir;
  bool journal = false;
  bool unlinked = false;
  bool all = false;
  bool main = false;
  bool ids = false;
  bool dry_run = false;
  bool force = false;
};

// A complete command line, ready to run.
struct Invocation {
  Command command = Command::Status;
  std::optional<std::string> arg;   // joined positional words; set's ref; skill's "install"
  std::optional<std::string> text;  // set's new text
  std::vector<std::string> refs;    // revert's refs
  Opts opts;
};

struct NoCommand {};
struct Help {
  std::optional<Command> command;
};
struct Version {};
struct Run {
  Invocation invocation;
};
using Parsed = std::variant<NoCommand, Help, Version, Run>;

// A usage error: both texts always present.
struct [[nodiscard]] Usage {
  std::string message;
  std::string hint;
};

Usage usage(std::string message, std::string hint);

// The lenient early scan for the output format and the socket choice. Never fails. A word that
// a flag takes as its value, as parse() reads the line, is never taken for a flag itself.
GlobalFlags global(std::span<const std::string> words);

// The strict grammar; the first violation is the usage error.
std::expected<Parsed, Usage> parse(std::span<const std::string> words);

// The value of a whole-number flag (`flag` is its canonical name), at least `minimum`.
std::expected<std::uint64_t, Usage> number(std::string_view flag, std::string_view value,
                                           std::uint64_t minimum);

}  // namespace args
