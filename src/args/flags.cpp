#include "args/flags.hpp"

#include <array>

namespace args {
namespace {

constexpr std::array<Flag, 17> flags{{
    {"limit", &Opts::limit, 1},
    {"page", &Opts::page},
    {"cursor", &Opts::cursor},
    {"max-chars", &Opts::max_chars, 1},
    {"depth", &Opts::depth, 0},
    {"backlinks", &Opts::backlinks, 0},
    {"journal", &Opts::journal},
    {"unlinked", &Opts::unlinked},
    {"all", &Opts::all},
    {"main", &Opts::main},
    {"under", &Opts::under},
    {"if-updated", &Opts::if_updated},
    {"session", &Opts::session},
    {"dry-run", &Opts::dry_run},
    {"ids", &Opts::ids},
    {"dir", &Opts::dir},
    {"force", &Opts::force},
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
