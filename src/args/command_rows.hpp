/*
 * Holds the constant table behind the command line: one row per command, with its word, accepted
 * flags, the shape of what follows it, its request keys and its help. The flag lists come first
 * because the rows keep spans into them; as constants at namespace scope they live for the whole
 * run, so those spans never dangle. Predicates evaluated at build time then go over the finished
 * table, and a static_assert on each stops the build when a row breaks a rule. Lookup by
 * enumerator indexes the table directly, so a row's position is part of its data.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "args/command.hpp"

namespace args {
// The command flags each command accepts, by canonical name.
namespace accepted {

// Names stand here without the leading dashes the help shows. The array size is written by hand:
// one name too many does not compile, but one too few leaves an empty name at the end of the list,
// so change the count together with the names.
inline constexpr std::array<std::string_view, 1> status_flags{"ids"};
// "page" is accepted by append too, where it names the page that receives the bullet. A canonical
// name can be shared between commands, while what it does belongs to the command.
inline constexpr std::array<std::string_view, 4> search_flags{"limit", "page", "cursor", "ids"};
inline constexpr std::array<std::string_view, 5> read_flags{"max-chars", "depth", "backlinks",
                                                            "cursor", "ids"};
// This command takes no words, so these flags are the only input a user can give it; the same
// holds for status and context.
inline constexpr std::array<std::string_view, 4> pages_flags{"journal", "limit", "cursor", "ids"};
inline constexpr std::array<std::string_view, 4> links_flags{"unlinked", "limit", "cursor", "ids"};
inline constexpr std::array<std::string_view, 3> context_flags{"all", "max-chars", "ids"};
inline constexpr std::array<std::string_view, 2> open_flags{"main", "ids"};
// A list says which flags are accepted, not which of them go together: "page" and "under" both
// name a place for the new bullet.
inline constexpr std::array<std::string_view, 3> append_flags{"page", "under", "ids"};
inline constexpr std::array<std::string_view, 2> set_flags{"if-updated", "ids"};
// Same content as the list of status, yet an array of its own, so a flag added to one command does
// not appear on the other.
inline constexpr std::array<std::string_view, 1> delete_flags{"ids"};
// "dry-run" stands for both spellings in the help, -n and --dry-run; the short one has no entry
// because the lists hold canonical names.
inline constexpr std::array<std::string_view, 3> revert_flags{"session", "dry-run", "ids"};
// The one list without "ids". Its command is also the one that never asks the app.
inline constexpr std::array<std::string_view, 2> skill_flags{"dir", "force"};

}  // namespace accepted

// One row per command, in the order of the enumeration. Each help text ends with its own line
// break; the help joins it with the flags block when the program is built.
inline constexpr std::array<CommandRow, command_count> command_rows{{
    {
        .command = Command::Status,
        .name = "status",
        .flags = accepted::status_flags,
        .positionals = Positionals::none,
        .summary = "Is Olvek open with access on? Run this first.",
        .help = R"txt(olvek status

Checks Olvek is open with command line access on. Run it first; it exits 2
when Olvek can't be reached, so `olvek status && ...` works as a guard.
)txt",
    },
    {
        .command = Command::Search,
        .name = "search",
        .flags = accepted::search_flags,
        .positionals = Positionals::words,
        .needs = "a query",
        .params_key = "query",
        .summary = "Best-matching bullets and pages.",
        .help = R"txt(olvek search <query> [--limit N] [--page <title-or-ref>] [--cursor <c>]

  olvek search "moving to Berlin"
  olvek search "rent @date(>2026-06) -sublet" --limit 20
  olvek search "@pages berlin"
  olvek search "flat" --page "Berlin plans"

Best-matching bullets and pages, each with its page, outline path, date and
ref. Zero hits is a success. --limit defaults to 10 (max 50). Pass a
response's `next` as --cursor for the following results.

Query operators:
  @date(2026-10-15)  @date(>2026-06)  @date(<2025)    by date
  -sublet                                            exclude a word
  @pages berlin                                      pages only
  A query that starts with -, put after --:  olvek search -- "-sublet rent"
)txt",
    },
    {
        .command = Command::Read,
        .name = "read",
        .flags = accepted::read_flags,
        .positionals = Positionals::words,
        .needs = "a ref-or-title",
        .params_key = "target",
        .names_a_page = true,
        .summary = "A page in outline order, or a bullet in its context.",
        .help =
            R"txt(olvek read <ref-or-title> [--max-chars N] [--depth N] [--backlinks N] [--cursor <c>]

  olvek read "Berlin plans"      the whole page, in outline order
  olvek read 3f9a1c2e            the bullet, its parents, its children
  olvek read 2026-10-15          a journal page, by its title
  olvek read "Berlin plans" --backlinks 0

A page comes with its 10 newest linking bullets under `linkedFrom` (change
with --backlinks N, 0 for none; `olvek links` pages through all of them).
Output stops at --max-chars (default 20000) with `truncated: true` and a
`next` cursor. --depth limits how many levels of children a bullet shows.
)txt",
    },
    {
        .command = Command::Pages,
        .name = "pages",
        .flags = accepted::pages_flags,
        .positionals = Positionals::none,
        .summary = "Page titles, newest first.",
        .help = R"txt(olvek pages [--journal] [--limit N] [--cursor <c>]

  olvek pages
  olvek pages --journal --limit 7

Page titles with refs, creation dates and bullet counts (`blocks`), newest
first. --limit defaults to 50.
)txt",
    },
    {
        .command = Command::Links,
        .name = "links",
        .flags = accepted::links_flags,
        .positionals = Positionals::words,
        .needs = "a ref-or-title",
        .params_key = "target",
        .names_a_page = true,
        .summary = "Bullets that link to a page, newest first.",
        .help = R"txt(olvek links <ref-or-title> [--unlinked] [--limit N] [--cursor <c>]

  olvek links "Berlin plans"
  olvek links "Berlin plans" --unlinked

Every bullet that links to the page, newest first. --unlinked gives bullets
that mention the title without linking it (`matched: "unlinked"`): weaker
evidence, since the user didn't link them.
)txt",
    },
    {
        .command = Command::Context,
        .name = "context",
        .flags = accepted::context_flags,
        .positionals = Positionals::none,
        .summary = "The page, bullet and selection in the window in front.",
        .help = R"txt(olvek context [--all] [--max-chars N]

  olvek context
  olvek context --all

What the user is looking at: the window in front, its page (same shape as
`read`), the focused bullet and any selection. --all lists every open window.
Use it when the user says "this", "here" or "what I'm looking at".
)txt",
    },
    {
        .command = Command::Open,
        .name = "open",
        .flags = accepted::open_flags,
        .positionals = Positionals::words,
        .needs = "a ref-or-title",
        .params_key = "target",
        .names_a_page = true,
        .summary = "Show a page or bullet to the user, in a pop-out.",
        .help = R"txt(olvek open <ref-or-title> [--main]

  olvek open "Berlin plans"
  olvek open 3f9a1c2e               the bullet's page, scrolled to it
  olvek open "Berlin plans" --main

Shows a page to the user in a pop-out (reused on later calls). --main uses
the main window instead; only when the user asks. Never creates a page.
"scrolled": false means the bullet wasn't scrolled into view; don't say it was.
)txt",
    },
    {
        .command = Command::Append,
        .name = "append",
        .flags = accepted::append_flags,
        .positionals = Positionals::words,
        .needs = "a text",
        .params_key = "text",
        .dash_reads_stdin = true,
        .summary = "Add a bullet: today's journal, or the end of a page or bullet.",
        .help = R"txt(olvek append <text> [--page <title-or-ref>] [--under <ref>]

  olvek append "todo call the landlord"
  olvek append "See [[Berlin plans]]" --page "Moving"
  olvek append "Deposit is 2 months" --under 3f9a1c2e
  printf 'first line\nsecond line' | olvek append - --page "Moving"

Adds one bullet, written by you. With no flag it goes at the end of today's
journal (created if the user hasn't opened it yet). --page puts it at the
end of an existing page; it never creates one (page_not_found, exit 4).
--under <ref> makes it the last child of that bullet, the user's or yours.
<text> as - reads it from stdin; line breaks stay inside the one bullet.
Text is plain Olvek text: [[Title]] links, `todo ` at the start makes a task.
Replies with the new bullet (`added`) and its page.
)txt",
    },
    {
        .command = Command::Set,
        .name = "set",
        .flags = accepted::set_flags,
        .positionals = Positionals::ref_and_text,
        .params_key = "target",
        .text_key = "text",
        .dash_reads_stdin = true,
        .summary = "Change the text of a bullet you wrote.",
        .help = R"txt(olvek set <ref> <text> [--if-updated <updatedAt>]

  olvek set c41d9e07 "Deposit is 3 months"
  olvek set c41d9e07 "Deposit is 3 months" --if-updated 2026-10-15T10:02:41.375
  printf 'line one\nline two' | olvek set c41d9e07 -

Replaces the text of a bullet you wrote. A bullet the user wrote or has
since edited is theirs: refused with not_agent_block (exit 6). Pass the
`updatedAt` you read as --if-updated; a bullet changed since then is refused
with changed_since_read (exit 6): read it again first.
<text> as - reads it from stdin.
)txt",
    },
    {
        .command = Command::Delete,
        .name = "delete",
        .flags = accepted::delete_flags,
        .positionals = Positionals::words,
        .needs = "a ref",
        .params_key = "target",
        .summary = "Delete a bullet you wrote, and yours under it.",
        .help = R"txt(olvek delete <ref>

  olvek delete c41d9e07

Deletes a bullet you wrote, and your bullets under it. Bullets the user added
underneath are kept and move up into its place (`keptUserBullets`). A bullet
the user wrote is refused with not_agent_block (exit 6).
)txt",
    },
    {
        .command = Command::Revert,
        .name = "revert",
        .flags = accepted::revert_flags,
        .positionals = Positionals::refs,
        .params_key = "targets",
        .summary = "Take back the last session's writes, or just these bullets.",
        .help = R"txt(olvek revert [<ref>...] [--session <id>] [-n | --dry-run]

  olvek revert -n                   what taking back the last session would do
  olvek revert
  olvek revert c41d9e07 d00d1e55    just these bullets
  olvek revert --session s-mfx1a2b  an earlier session

Takes back a session's writes: bullets it added are deleted, your bullets it
changed get their earlier text back. Default: the latest session (every
write reply carries `session`). Bullets the user has since edited are
skipped, each with a reason. -n, --dry-run lists what would change and
changes nothing. Use it only when the user asks to take something back.
)txt",
    },
    {
        .command = Command::Skill,
        .name = "skill",
        .flags = accepted::skill_flags,
        .positionals = Positionals::skill_word,
        .summary = "Print the agent instructions (SKILL.md).",
        .help = R"txt(olvek skill
olvek skill install --dir ~/.claude/skills
olvek skill install --dir ~/.claude/skills --force

`olvek skill` prints the agent instructions (an Agent Skills SKILL.md).
`install` writes every skill this version ships, each in its own folder:
<dir>/olvek/ (these instructions) and <dir>/olvek-learning/ (study methods
over the user's notes), where an agent tool that reads skills from <dir>
finds them. The folder must exist; without --dir it lists the skills
folders it finds and writes nothing. If a file already there differs, it
writes nothing unless --force; files that match are left alone. Prints the
skills and the folder. Neither needs Olvek to be open.
)txt",
    },
}};

// Checked when the program is built, so that a command can't be half added.
namespace command_checks {

// Compares each row's command with the enumerator of its index. The array has command_count
// elements whatever is written in it, so leaving out a row is no size error: later rows move up
// and a default row fills the end. Without the revert row, for example, skill would stand at index
// 10, which is Revert, and the check would fail there. A row written twice is caught the same way,
// since the second copy stands at an index that is not its own.
constexpr bool in_enumeration_order() {
  for (std::size_t i = 0; i < command_rows.size(); ++i) {
    // A default row carries Command::Status, which matches index 0 only, so a row dropped from the
    // very end is noticed too.
    if (command_rows[i].command != static_cast<Command>(i)) return false;
  }
  return true;
}

// These members default to empty, so one forgotten in a row's initializer compiles and is first
// noticed here. The flags are not looked at: a row without them passes as a command that accepts
// none.
constexpr bool written_out(const CommandRow& row) {
  return !row.name.empty() && !row.summary.empty() && !row.help.empty();
}

// Words that go into the request need the key they go under; words that can be missing need
// the noun that says so.
constexpr bool keyed(const CommandRow& row) {
  // There is no default case, so compilers that check switches over enumerations can point here
  // when a new kind of positionals is added.
  switch (row.positionals) {
    case Positionals::none:
    // Neither kind puts words in the request, so rows such as pages and skill may leave their keys
    // empty.
    case Positionals::skill_word: return true;
    // At least one word is required here, hence the noun as well as the key: search sends its
    // words under "query" and has "a query" to name what was not given.
    case Positionals::words: return !row.params_key.empty() && !row.needs.empty();
    // Two values travel separately and need a key each: set puts the ref under "target" and the
    // text under "text". The needs noun is not demanded, and set leaves it empty.
    case Positionals::ref_and_text: return !row.params_key.empty() && !row.text_key.empty();
    // Zero refs is a valid call, as in a plain revert of the latest session, so no noun for absent
    // words is asked for.
    case Positionals::refs: return !row.params_key.empty();
  }
  // Reached only by a value no case names. Answering false makes a new kind fail the build until
  // its key rule is written above.
  return false;
}

// Only words that make a text can be read from stdin instead.
constexpr bool text_from_stdin_is_a_text(const CommandRow& row) {
  // An implication: a row that doesn't read stdin passes whatever its shape, and one that does
  // must have a single text for the input to replace. Append passes with its words and set with
  // the text after its ref; revert with the flag turned on would fail, since it takes a list of
  // refs. The flag is allowed for these shapes, not required: search takes words and leaves it
  // off.
  return !row.dash_reads_stdin || row.positionals == Positionals::words ||
         row.positionals == Positionals::ref_and_text;
}

// The lookup by enumerator does no search, so a row out of place would silently give one command
// the name, flags and help of another.
static_assert(in_enumeration_order(), "every command needs its row, in the enumeration's order");
// The predicate runs over all rows as a constant expression, so the check costs nothing at run
// time. The message names the broken rule, not the row.
static_assert(std::ranges::all_of(command_rows, written_out),
              "every row needs a name, a summary and a help text");
// A new row with Positionals::words and a params_key but no needs stops here, as does a
// ref_and_text row without its text_key.
static_assert(std::ranges::all_of(command_rows, keyed),
              "a row whose command takes words needs their params key and needs noun");
// When a new kind of positionals carries a text, extend the predicate above before turning
// dash_reads_stdin on for its row, and also the choice of which text "-" replaces, which tells
// ref_and_text from everything else.
static_assert(std::ranges::all_of(command_rows, text_from_stdin_is_a_text),
              "only a command that takes a text can read it from stdin");

}  // namespace command_checks

}  // namespace args
