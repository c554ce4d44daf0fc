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
std::optional<std::string_view> focus_ref(Value result) {
  const Value chosen = present(result, "focus") ? field(result, "focus") : field(result, "focused");
  if (!chosen.is_string()) return std::nullopt;
  return chosen.string();
}

void append_bullet(std::string& out, Value bullet, std::optional<std::string_view> focus) {
  static constexpr std::array<std::string_view, 3> keys = {"depth", "ref", "text"};
  const auto [depth_value, ref_value, text_value] = bullet.members(keys);
  const std::uint64_t depth = depth_value.count().value_or(0);
  out.append(2 * std::min(depth, max_indent_levels), ' ');
  const std::string_view ref = ref_value.string();
  out += (focus && *focus == ref) ? "\u25B8" : "-";
  out += ' ';
  const std::string_view text = text_value.string();
  out += text.empty() ? "(empty)" : text;
  out += flags(bullet);
  out += "  ";
  out += ref;
  out += '\n';
}

void append_linked(std::string& out, Value linked) {
  const std::uint64_t total = count_field(linked, "total").value_or(0);
  if (total == 0) return;
  out += "\nLinked references (";
  out += std::to_string(total);
  out += "):\n";
  hits(out, list_field(linked, "hits"));
}

void append_windows(std::string& out, List windows) {
  if (windows.empty()) return;
  out += "\nOpen windows:\n";
  for (const Value window : windows) {
    out += "  ";
    out += string_field(window, "window");
    out += ": ";
    out += present(window, "page") ? string_field(field(window, "page"), "title")
                                   : string_field(window, "title");
    if (flag(window, "front")) out += " (in front)";
    out += '\n';
  }
}

}  // namespace

void page_view(std::string& out, Value result) {
  if (field(result, "window").is_string()) {
    out += "window: ";
    out += string_field(result, "window");
    out += '\n';
  }
  if (present(result, "page")) {
    out += page_line(field(result, "page"));
    out += "\n\n";
  }
  const auto focus = focus_ref(result);
  for (const Value bullet : list_field(result, "blocks")) append_bullet(out, bullet, focus);
  if (field(result, "selection").is_string()) {
    out += "\nSelected: ";
    out += string_field(result, "selection");
    out += '\n';
  }
  if (flag(result, "truncated")) out += "\n(truncated)\n";
  if (present(result, "linkedFrom")) append_linked(out, field(result, "linkedFrom"));
  append_windows(out, list_field(result, "windows"));
}

}  // namespace text
