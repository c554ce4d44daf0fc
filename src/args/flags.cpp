#include "args/flags.hpp"

#include <array>

namespace args {
namespace {

constexpr std::array<Flag, 17> flags{{
    {"limit", &Opts::limit, 1, "at most this many results"},
    {"page", &Opts::page, 0, "the page to search in, or to add to"},
    {"cursor", &Opts::cursor, 0, "go on from the next cursor of a result"},
    {"max-chars", &Opts::max_chars, 1, "stop the output after about this many characters"},
    {"depth", &Opts::depth, 0, "how many levels of children to show"},
    {"backlinks", &Opts::backlinks, 0, "how many linking bullets to show, 0 for none"},
    {"journal", &Opts::journal, 0, "journal pages only"},
    {"unlinked", &Opts::unlinked, 0, "mentions without a link"},
    {"all", &Opts::all, 0, "every open window"},
    {"main", &Opts::main, 0, "the main window, only if the user asks"},
    {"under", &Opts::under, 0, "add under this bullet"},
    {"if-updated", &Opts::if_updated, 0, "change it only if its updatedAt is still this"},
    {"session", &Opts::session, 0, "take back the writes of this session"},
    {"dry-run", &Opts::dry_run, 0, "show what would be taken back, change nothing"},
    {"ids", &Opts::ids},
    {"dir", &Opts::dir, 0, "the skills folder to write into"},
    {"force", &Opts::force, 0, "replace skill files that differ"},
}};

}  // namespace

const Flag* find_flag(std::string_view word) {
  // -n is the one short command flag; everything said about it names --dry-run.
  if (word == "-n") word = "--dry-run";
  if (!word.starts_with("--")) return nullptr;
  word.remove_prefix(2);
  for (const Flag& flag : flags) {
    if (flag.name == word) return &flag;
  }
  return nullptr;
}

}  // namespace args
