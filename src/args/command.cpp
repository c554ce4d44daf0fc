#include "args/command.hpp"

#include <array>

namespace args {
namespace {

struct Entry {
  std::string_view name;
  std::span<const std::string_view> flags;
};

constexpr std::array<std::string_view, 1> status_flags{"ids"};
constexpr std::array<std::string_view, 4> search_flags{"limit", "page", "cursor", "ids"};
constexpr std::array<std::string_view, 5> read_flags{"max-chars", "depth", "backlinks", "cursor",
                                                     "ids"};
constexpr std::array<std::string_view, 4> pages_flags{"journal", "limit", "cursor", "ids"};
constexpr std::array<std::string_view, 4> links_flags{"unlinked", "limit", "cursor", "ids"};
constexpr std::array<std::string_view, 3> context_flags{"all", "max-chars", "ids"};
constexpr std::array<std::string_view, 2> open_flags{"main", "ids"};
constexpr std::array<std::string_view, 3> append_flags{"page", "under", "ids"};
constexpr std::array<std::string_view, 2> set_flags{"if-updated", "ids"};
constexpr std::array<std::string_view, 1> delete_flags{"ids"};
constexpr std::array<std::string_view, 3> revert_flags{"session", "dry-run", "ids"};
constexpr std::array<std::string_view, 2> skill_flags{"dir", "force"};

// Indexed by Command: the order here is the order of the enumeration.
constexpr std::array<Entry, command_count> table{{
    {"status", status_flags},
    {"search", search_flags},
    {"read", read_flags},
    {"pages", pages_flags},
    {"links", links_flags},
    {"context", context_flags},
    {"open", open_flags},
    {"append", append_flags},
    {"set", set_flags},
    {"delete", delete_flags},
    {"revert", revert_flags},
    {"skill", skill_flags},
}};

const Entry& entry(Command command) { return table[static_cast<std::size_t>(command)]; }

}  // namespace

std::optional<Command> from_name(std::string_view word) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].name == word) return static_cast<Command>(i);
  }
  return std::nullopt;
}

std::string_view name(Command command) { return entry(command).name; }

std::span<const std::string_view> accepted_flags(Command command) { return entry(command).flags; }

std::string command_list() {
  std::string list;
  for (const auto& e : table) {
    if (!list.empty()) list += ", ";
    list += e.name;
  }
  return list;
}

}  // namespace args
