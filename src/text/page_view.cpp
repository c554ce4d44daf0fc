#include "text/page_view.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/fields.hpp"
#include "text/lines.hpp"

namespace text {
namespace {

// A depth is the app's to send, so it is not trusted to size memory: deeper bullets are
// indented as if at this level, far beyond any outline a person keeps.
constexpr std::uint64_t max_indent_levels = 100;

// The ref of the bullet to mark. `focused` is only consulted when `focus` is absent, and
// either one marks a bullet only when it is a string.
std::optional<std::string_view> focus_ref(json::Value focus, json::Value focused) {
  const json::Value chosen = focus.found() ? focus : focused;
  if (!chosen.is_string()) return std::nullopt;
  return chosen.string();
}

// The members of a bullet that its line shows, then those of its flags, all read in one walk.
constexpr std::size_t bullet_own_keys = 3;
constexpr auto bullet_keys =
    with_flag_keys(std::array<std::string_view, bullet_own_keys>{"depth", "ref", "text"});

void append_bullet(Rendering& out, json::Value bullet, std::optional<std::string_view> focus) {
  const auto members = bullet.members(bullet_keys);
  const json::Value depth_value = members[0], ref_value = members[1], text_value = members[2];
  const std::uint64_t depth = depth_value.count().value_or(0);
  out.spaces(2 * std::min(depth, max_indent_levels));
  const std::string_view ref = ref_value.string();
  out += (focus && *focus == ref) ? "\u25B8" : "-";
  out += ' ';
  // Whether the text is empty shows in what it appended, so no text with escapes is kept to tell.
  const std::size_t text_start = out.size();
  out.append(text_value);
  if (out.size() == text_start) out += "(empty)";
  flags(out, FlagMembers(members.data() + bullet_own_keys, flag_keys.size()));
  out += "  ";
  out += ref;
  out.end_line();
}

void append_linked(Rendering& out, json::Value linked) {
  const std::uint64_t total = count_field(linked, "total").value_or(0);
  if (total == 0) return;
  out += "\nLinked references (";
  out.number(total);
  out += "):\n";
  hits(out, list_field(linked, "hits"));
}

void append_windows(Rendering& out, json::List windows) {
  if (windows.empty()) return;
  out += "\nOpen windows:\n";
  static constexpr std::array<std::string_view, 4> keys = {"window", "page", "title", "front"};
  for (const json::Value window : windows) {
    const auto [name, page, title, front] = window.members(keys);
    out += "  ";
    out.append(name);
    out += ": ";
    out.append(page.found() ? field(page, "title") : title);
    if (front.is_true()) out += " (in front)";
    out.end_line();
  }
}

}  // namespace

void page_view(Rendering& out, json::Value result) {
  static constexpr std::array<std::string_view, 9> keys = {"window",    "page",       "focus",
                                                           "focused",   "blocks",     "selection",
                                                           "truncated", "linkedFrom", "windows"};
  const auto [window, page, focus, focused, blocks, selection, truncated, linked_from, windows] =
      result.members(keys);
  if (window.is_string()) {
    out += "window: ";
    out.append(window);
    out += '\n';
  }
  if (page.found()) {
    page_line(out, page);
    out.end_line();
    out.end_line();
  }
  const auto focused_ref = focus_ref(focus, focused);
  for (const json::Value bullet : blocks.elements()) append_bullet(out, bullet, focused_ref);
  if (selection.is_string()) {
    out += "\nSelected: ";
    out.append(selection);
    out += '\n';
  }
  if (truncated.is_true()) out += "\n(truncated)\n";
  if (linked_from.found()) append_linked(out, linked_from);
  append_windows(out, windows.elements());
}

}  // namespace text
