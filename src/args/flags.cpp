#include "args/flags.hpp"

#include <algorithm>
#include <array>

namespace args {
namespace {

using enum ValueKind;

constexpr std::array<Flag, 17> flags{{
    {.name = "limit",
     .field = &Opts::limit,
     .minimum = 1,
     .placeholder = "N",
     .request_key = "limit",
     .value = number,
     .completion = "at most this many results"},
    {.name = "page",
     .field = &Opts::page,
     .placeholder = "<title-or-ref>",
     .request_key = "page",
     .value = page,
     .completion = "the page to search in, or to add to"},
    {.name = "cursor",
     .field = &Opts::cursor,
     .placeholder = "<c>",
     .request_key = "cursor",
     .value = text,
     .completion = "go on from the next cursor of a result"},
    {.name = "max-chars",
     .field = &Opts::max_chars,
     .minimum = 1,
     .placeholder = "N",
     .request_key = "maxChars",
     .value = number,
     .completion = "stop the output after about this many characters"},
    {.name = "depth",
     .field = &Opts::depth,
     .placeholder = "N",
     .request_key = "depth",
     .value = number,
     .completion = "how many levels of children to show"},
    {.name = "backlinks",
     .field = &Opts::backlinks,
     .placeholder = "N",
     .request_key = "backlinks",
     .value = number,
     .completion = "how many linking bullets to show, 0 for none"},
    {.name = "journal",
     .field = &Opts::journal,
     .request_key = "journal",
     .completion = "journal pages only"},
    {.name = "unlinked",
     .field = &Opts::unlinked,
     .request_key = "unlinked",
     .completion = "mentions without a link"},
    {.name = "all", .field = &Opts::all, .request_key = "all", .completion = "every open window"},
    {.name = "main",
     .field = &Opts::main,
     .request_key = "main",
     .completion = "the main window, only if the user asks"},
    {.name = "under",
     .field = &Opts::under,
     .placeholder = "<ref>",
     .request_key = "under",
     .value = text,
     .completion = "add under this bullet"},
    {.name = "if-updated",
     .field = &Opts::if_updated,
     .placeholder = "<updatedAt>",
     .request_key = "ifUpdated",
     .value = text,
     .completion = "change it only if its updatedAt is still this"},
    {.name = "session",
     .field = &Opts::session,
     .placeholder = "<id>",
     .request_key = "session",
     .value = text,
     .completion = "take back the writes of this session"},
    {.name = "dry-run",
     .field = &Opts::dry_run,
     .short_name = "-n",
     .request_key = "dryRun",
     .completion = "show what would be taken back, change nothing"},
    {.name = "ids",
     .field = &Opts::ids,
     .request_key = "ids",
     .completion = "include full ids as well as refs"},
    // Only the tool itself reads these: skill install asks nothing of the app.
    {.name = "dir",
     .field = &Opts::dir,
     .placeholder = "<skills folder>",
     .value = folder,
     .completion = "the skills folder to write into"},
    {.name = "force", .field = &Opts::force, .completion = "replace skill files that differ"},
}};

constexpr std::array<GlobalFlag, 6> globals{{
    {.name = "--json",
     .description = "force the output format (default: JSON when piped, text in a terminal)"},
    {.name = "--text",
     .description = "force the output format (default: JSON when piped, text in a terminal)"},
    {.name = "--dev",
     .with_dev_name = false,
     .description = "talk to a development build of Olvek"},
    {.name = "--socket",
     .placeholder = "<path>",
     .value = file,
     .with_dev_name = false,
     .description = "talk to the Olvek listening on this socket"},
    {.name = "--help", .short_name = "-h", .description = "this help"},
    {.name = "--version", .description = "CLI version, and the app's if it is open"},
}};

// A switch has no placeholder and fills a bool; a flag with a value says what it is.
constexpr bool consistent(const Flag& flag) {
  return !flag.completion.empty() && flag.placeholder.empty() == !flag.takes_value() &&
         (flag.value == none) == !flag.takes_value();
}
static_assert(std::ranges::all_of(flags, consistent),
              "every flag needs a completion text, and a placeholder and kind if it takes a value");

}  // namespace

const Flag* find_flag(std::string_view word) {
  for (const Flag& flag : flags) {
    if (!flag.short_name.empty() && word == flag.short_name) return &flag;
  }
  if (!word.starts_with("--")) return nullptr;
  word.remove_prefix(2);
  for (const Flag& flag : flags) {
    if (flag.name == word) return &flag;
  }
  return nullptr;
}

std::span<const Flag> command_flags() { return flags; }

std::span<const GlobalFlag> global_flags() { return globals; }

}  // namespace args
