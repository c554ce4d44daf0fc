#include "text/lines.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/fields.hpp"

namespace text {
namespace {

constexpr std::string_view crumb_separator = " \u203A ";
constexpr std::string_view middle_dot = " \u00B7 ";
constexpr std::string_view list_comma = ", ";

// A local timestamp has its date in the first ten bytes, then the "T".
constexpr std::size_t date_length = 10;

void append_joined(std::string& out, const std::vector<std::string>& items,
                   std::string_view separator) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
}

// The page title, then every string of the hit's path, joined by the crumb separator.
void append_crumb(std::string& out, Value page, Value path) {
  page.member("title").append_string(out);
  for (const Value step : path.elements()) {
    if (!step.is_string()) continue;
    out += crumb_separator;
    step.append_string(out);
  }
}

void append_hit(std::string& out, std::uint64_t number, Value hit) {
  static constexpr std::array<std::string_view, 6> keys = {"page",      "path",    "text",
                                                           "createdAt", "matched", "ref"};
  const auto [page, path, text, created_at, matched, ref] = hit.members(keys);
  out += std::to_string(number);
  out += ". ";
  text.append_string(out);
  out += flags(hit);
  out += "\n   ";
  const std::size_t crumb_start = out.size();
  append_crumb(out, page, path);
  const std::string date =
      date_beside(std::string_view(out).substr(crumb_start), created_at.string());
  if (!date.empty()) {
    out += middle_dot;
    out += date;
  }
  out += middle_dot;
  matched.append_string(out);
  out += "  ";
  ref.append_string(out);
  out += '\n';
}

}  // namespace

void hits(std::string& out, List items) {
  std::uint64_t number = 0;
  for (const Value hit : items) append_hit(out, ++number, hit);
}

void refs(std::string& out, std::string_view label, List items) {
  bool first = true;
  for (const Value item : items) {
    if (!item.is_string()) continue;
    if (first) {
      out += label;
      out += ' ';
    } else {
      out += list_comma;
    }
    out += item.string();
    first = false;
  }
  if (!first) out += '\n';
}

std::string flags(Value bullet) {
  static constexpr std::array<std::string_view, 7> keys = {
      "task", "guest", "embed", "mirrorOf", "mirrors", "masked", "collapsed"};
  const auto [task, guest, embed, mirror_of, mirrors, masked, collapsed] = bullet.members(keys);
  std::vector<std::string> items;
  if (task.is_string()) items.emplace_back(task.string());
  if (guest.is_true()) items.emplace_back("guest");
  if (const Value title = embed.member("title"); title.is_string()) {
    items.push_back("embed: " + std::string(title.string()));
  }
  if (mirror_of.is_string()) items.push_back("mirror of " + std::string(mirror_of.string()));
  if (const auto count = mirrors.count()) items.push_back(std::to_string(*count) + " mirrors");
  if (masked.is_true()) items.emplace_back("masked");
  if (collapsed.is_true()) items.emplace_back("collapsed");
  if (items.empty()) return {};
  std::string text = " [";
  append_joined(text, items, list_comma);
  text += ']';
  return text;
}

std::string page_line(Value page) {
  static constexpr std::array<std::string_view, 6> keys = {"title",  "createdAt", "journal",
                                                           "blocks", "backlinks", "ref"};
  const auto [title_value, created_at, journal, blocks, backlinks, ref] = page.members(keys);
  const std::string_view title = title_value.string();
  std::vector<std::string> parts;
  if (auto date = date_beside(title, created_at.string()); !date.empty()) {
    parts.push_back(std::move(date));
  }
  if (journal.is_true()) parts.emplace_back("journal");
  if (const auto count = blocks.count()) {
    parts.push_back(std::to_string(*count) + (*count == 1 ? " bullet" : " bullets"));
  }
  if (const auto count = backlinks.count()) parts.push_back(std::to_string(*count) + " links");
  std::string line(title);
  if (!parts.empty()) {
    line += " ";
    line += middle_dot;
    append_joined(line, parts, middle_dot);
  }
  line += "  ";
  line += ref.string();
  return line;
}

std::string date_beside(std::string_view title, std::string_view created) {
  if (created.empty() || created == title) return {};
  if (created.find('T') != date_length) return std::string(created);
  std::string date(created.substr(0, date_length));
  date += ' ';
  date += created.substr(date_length + 1);
  return date;
}

}  // namespace text
