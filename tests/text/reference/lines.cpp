#include "reference/lines.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "reference/fields.hpp"

namespace reference {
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
std::string crumb(const nlohmann::json& hit) {
  std::string text(string_field(field(hit, "page"), "title"));
  for (const auto& step : list_field(hit, "path")) {
    if (!step.is_string()) continue;
    text += crumb_separator;
    text += step.get_ref<const nlohmann::json::string_t&>();
  }
  return text;
}

void append_hit(std::string& out, std::uint64_t number, const nlohmann::json& hit) {
  out += std::to_string(number);
  out += ". ";
  out += string_field(hit, "text");
  out += flags(hit);
  out += "\n   ";
  const std::string where = crumb(hit);
  out += where;
  const std::string date = date_beside(where, string_field(hit, "createdAt"));
  if (!date.empty()) {
    out += middle_dot;
    out += date;
  }
  out += middle_dot;
  out += string_field(hit, "matched");
  out += "  ";
  out += string_field(hit, "ref");
  out += '\n';
}

}  // namespace

void hits(std::string& out, std::span<const nlohmann::json> items) {
  std::uint64_t number = 0;
  for (const auto& hit : items) append_hit(out, ++number, hit);
}

void refs(std::string& out, std::string_view label, std::span<const nlohmann::json> items) {
  bool first = true;
  for (const auto& item : items) {
    if (!item.is_string()) continue;
    if (first) {
      out += label;
      out += ' ';
    } else {
      out += list_comma;
    }
    out += item.get_ref<const nlohmann::json::string_t&>();
    first = false;
  }
  if (!first) out += '\n';
}

std::string flags(const nlohmann::json& bullet) {
  std::vector<std::string> items;
  if (field(bullet, "task").is_string()) items.emplace_back(string_field(bullet, "task"));
  if (flag(bullet, "guest")) items.emplace_back("guest");
  const auto& embed = field(bullet, "embed");
  if (field(embed, "title").is_string()) {
    items.push_back("embed: " + std::string(string_field(embed, "title")));
  }
  if (field(bullet, "mirrorOf").is_string()) {
    items.push_back("mirror of " + std::string(string_field(bullet, "mirrorOf")));
  }
  if (const auto mirrors = count_field(bullet, "mirrors")) {
    items.push_back(std::to_string(*mirrors) + " mirrors");
  }
  if (flag(bullet, "masked")) items.emplace_back("masked");
  if (flag(bullet, "collapsed")) items.emplace_back("collapsed");
  if (items.empty()) return {};
  std::string text = " [";
  append_joined(text, items, list_comma);
  text += ']';
  return text;
}

std::string page_line(const nlohmann::json& page) {
  const std::string_view title = string_field(page, "title");
  std::vector<std::string> parts;
  if (auto date = date_beside(title, string_field(page, "createdAt")); !date.empty()) {
    parts.push_back(std::move(date));
  }
  if (flag(page, "journal")) parts.emplace_back("journal");
  if (const auto blocks = count_field(page, "blocks")) {
    parts.push_back(std::to_string(*blocks) + (*blocks == 1 ? " bullet" : " bullets"));
  }
  if (const auto backlinks = count_field(page, "backlinks")) {
    parts.push_back(std::to_string(*backlinks) + " links");
  }
  std::string line(title);
  if (!parts.empty()) {
    line += " ";
    line += middle_dot;
    append_joined(line, parts, middle_dot);
  }
  line += "  ";
  line += string_field(page, "ref");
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

}  // namespace reference
