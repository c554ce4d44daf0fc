#include "args/help.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "args/command_rows.hpp"

namespace args {
namespace {
// Every text ends with its own line break; nothing here is computed while the program runs.
constexpr std::string_view short_usage_text = R"txt(Usage: olvek <command> [args] [flags]

  olvek status
  olvek search "moving to Berlin"

Run: olvek --help
)txt";

constexpr std::string_view examples_heading = "Examples:\n";

constexpr std::string_view examples =
    R"txt(  olvek status                          check Olvek is open and answering
  olvek context                         what the user is looking at now
  olvek search "moving to Berlin"
  olvek search "rent @date(>2026-06) -sublet" --limit 20
  olvek read "Berlin plans"             a page, with its linked references
  olvek read 3f9a1c2e                   a bullet, its parents and children
  olvek links "Berlin plans" --unlinked
  olvek open 3f9a1c2e                   show the user, in a pop-out
  olvek append "todo call the landlord"  add a bullet to today's journal
  olvek append "Deposit is 2 months" --under 3f9a1c2e
  olvek set c41d9e07 "Deposit is 3 months" --if-updated 2026-10-15T10:02:41.375
  olvek revert -n                       what taking back the last session would do
)txt";

constexpr std::string_view commands_heading = "Commands:\n";

constexpr std::string_view commands =
    R"txt(  status                 Is Olvek open with access on? Run this first.
  search <query>         Best-matching bullets and pages.
                           --limit N (default 10, max 50)  --page <title-or-ref>  --cursor <c>
  read <ref-or-title>    A page in outline order, or a bullet in its context.
                           --max-chars N (default 20000)  --depth N  --backlinks N (default 10)  --cursor <c>
  pages                  Page titles, newest first.
                           --journal  --limit N (default 50)  --cursor <c>
  links <ref-or-title>   Bullets that link to a page, newest first.
                           --unlinked (mentions without a link)  --limit N  --cursor <c>
  context                The page, bullet and selection in the window in front.
                           --all (every open window)  --max-chars N
  open <ref-or-title>    Show a page or bullet to the user, in a pop-out.
                           --main (the main window, only if the user asks)
  append <text>          Add a bullet: today's journal, or the end of a page or bullet.
                           --page <title-or-ref>  --under <ref>   (<text> - reads stdin)
  set <ref> <text>       Change the text of a bullet you wrote.
                           --if-updated <updatedAt>   (<text> - reads stdin)
  delete <ref>           Delete a bullet you wrote, and yours under it.
  revert [<ref>...]      Take back the last session's writes, or just these bullets.
                           --session <id>  -n, --dry-run
  skill                  Print the agent instructions (SKILL.md).
  skill install          Write them, and the study skill, into <dir> for an agent tool.
                           --dir <skills folder>  --force
)txt";

constexpr std::string_view query_operators_heading = "Query operators (search):\n";

constexpr std::string_view query_operators =
    R"txt(  @date(2026-10-15)  @date(>2026-06)  @date(<2025)    by date
  -sublet                                            exclude a word
  @pages berlin                                      pages only
  A query that starts with -, put after --:  olvek search -- "-sublet rent"

Refs: every bullet and page carries a short `ref`. Pass a ref (6+ characters
of an id) or a page title (case-insensitive) wherever <ref-or-title> appears.
)txt";

constexpr std::string_view flags_heading = "Flags for every command:\n";

constexpr std::string_view flag_lines =
    R"txt(  --json / --text   force the output format (default: JSON when piped, text in a terminal)
  --dev             talk to a development build of Olvek
  --socket <path>   talk to the Olvek listening on this socket (one run with
                    OLVEK_DB_DIR: $OLVEK_DB_DIR/cli/cli.sock); OLVEK_SOCKET
                    sets the same when neither this nor --dev is given
  --ids             include full ids as well as refs (`id` beside `ref`,
                    `focusId` beside `focus`, `deletedIds` beside `deleted`)
  -h, --help        this help
  --version         CLI version, and the app's if it is open
  --                end of flags
)txt";

constexpr std::string_view output_remark =
    R"txt(Output: one JSON document on stdout, the result or {"error":{"code","message","hint"}}.
Errors also print one line on stderr. Every result carries `today` and `tz`.
)txt";

constexpr std::string_view exit_heading =
    "Exit codes (branch on these and on error.code, never on the message text):";

constexpr std::string_view exit_codes = R"txt(  0  success, including zero hits
  1  usage            unknown command, bad flag, bad cursor
  2  app_unreachable  Olvek is closed or access is off: tell the user, don't retry
     timeout, protocol_mismatch
  3  index_missing
  4  page_not_found, block_not_found, ambiguous_ref
  5  internal
  6  refused          not_agent_block, changed_since_read, stopped_by_user
)txt";

constexpr std::string_view rules_remark =
    R"txt(Olvek must be open with command line access on. olvek never launches it.
Agents may add bullets anywhere, but change, delete or revert only bullets
they wrote (`by: "agent"`). The user's bullets are refused (exit 6),
whatever is sent. Writing never creates a page.
)txt";

constexpr std::string_view agents_remark =
    R"txt(For agents: run `olvek skill` for instructions on using this well.
)txt";

constexpr std::string_view line_break = "\n";

// The texts of `parts` one after the other, put together when the program is built, so that
// printing a help text allocates and copies nothing.
template <const auto& parts>
constexpr auto joined = [] {
  constexpr std::size_t size = [] {
    std::size_t total = 0;
    for (const std::string_view part : parts) total += part.size();
    return total;
  }();
  std::array<char, size> text{};
  auto end = text.begin();
  for (const std::string_view part : parts) end = std::ranges::copy(part, end).out;
  return text;
}();

// A joined text as the string it holds.
template <const auto& text>
constexpr std::string_view view{text.data(), text.size()};

// The flags block: its flag lines, then its remarks and the exit codes, an empty line between.
constexpr std::array flags_parts{flags_heading, flag_lines,   line_break, output_remark,
                                 line_break,    exit_heading, line_break, exit_codes,
                                 line_break,    rules_remark, line_break, agents_remark};
constexpr std::string_view flags = view<joined<flags_parts>>;

constexpr std::array general_parts{examples_heading,
                                   examples,
                                   line_break,
                                   commands_heading,
                                   commands,
                                   line_break,
                                   query_operators_heading,
                                   query_operators,
                                   line_break,
                                   flags};

// Each command's own text, an empty line, and the flags block.
template <std::size_t command>
constexpr std::array command_parts{command_rows[command].help, line_break, flags};

template <std::size_t... command>
constexpr std::array<std::string_view, command_count> with_flags(std::index_sequence<command...>) {
  return {view<joined<command_parts<command>>>...};
}

constexpr std::array<std::string_view, command_count> command_helps =
    with_flags(std::make_index_sequence<command_count>());

constexpr std::array remarks{output_remark, rules_remark, agents_remark};

}  // namespace

std::string_view short_usage() { return short_usage_text; }

std::string_view general_help() { return view<joined<general_parts>>; }

std::string_view command_help(Command command) {
  return command_helps[static_cast<std::size_t>(command)];
}

HelpParts help_parts() {
  return {examples, commands, query_operators, flag_lines, remarks, exit_heading, exit_codes};
}

}  // namespace args
