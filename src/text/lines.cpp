#include "text/lines.hpp"

#include <array>
#include <cstdint>

#include "text/fields.hpp"

namespace text {
namespace {

constexpr std::string_view crumb_separator = " \u203A ";
constexpr std::string_view middle_dot = " \u00B7 ";
constexpr std::string_view list_comma = ", ";

// A local timestamp has its date in the first ten bytes, then the "T".
constexpr std::size_t date_length = 10;

// The members of a hit that its lines show, then those of its flags, all read in one walk.
constexpr std::size_t hit_own_keys = 6;
constexpr auto hit_keys = with_flag_keys(std::array<std::string_view, hit_own_keys>{
    "page", "path", "text", "createdAt", "matched", "ref"});

// Items of a list joined by a separator, each started by a call of next().
class Joined {
 public:
  Joined(Rendering& out, std::string_view first, std::string_view separator)
      : m_out(out), m_first(first), m_separator(separator) {}
  Rendering& next() {
    m_out += m_any ? m_separator : m_first;
    m_any = true;
    return m_out;
  }
  bool any() const { return m_any; }

 private:
  Rendering& m_out;
  std::string_view m_first;
  std::string_view m_separator;
  bool m_any = false;
};

// The page title, then every string of the hit's path, joined by the crumb separator.
void append_crumb(Rendering& out, json::Value page, json::Value path) {
  out.append(page.member("title"));
  for (const json::Value step : path.elements()) {
    if (!step.is_string()) continue;
    out += crumb_separator;
    out.append(step);
  }
}

void append_hit(Rendering& out, std::uint64_t number, json::Value hit) {
  const auto members = hit.members(hit_keys);
  const json::Value page = members[0], path = members[1], text = members[2],
                    created_at = members[3], matched = members[4], ref = members[5];
  out.number(number);
  out += ". ";
  out.append(text);
  flags(out, FlagMembers(members.data() + hit_own_keys, flag_keys.size()));
  out += "\n   ";
  const std::size_t crumb_start = out.size();
  append_crumb(out, page, path);
  const std::string_view created = created_at.string();
  if (date_beside(out.since(crumb_start), created)) {
    out += middle_dot;
    append_date(out, created);
  }
  out += middle_dot;
  out.append(matched);
  out += "  ";
  out.append(ref);
  out.end_line();
}

}  // namespace

void hits(Rendering& out, json::List items) {
  std::uint64_t number = 0;
  for (const json::Value hit : items) append_hit(out, ++number, hit);
}

void refs(Rendering& out, std::string_view label, json::List items) {
  bool first = true;
  for (const json::Value item : items) {
    if (!item.is_string()) continue;
    if (first) {
      out += label;
      out += ' ';
    } else {
      out += list_comma;
    }
    out.append(item);
    first = false;
  }
  if (!first) out.end_line();
}

void flags(Rendering& out, FlagMembers members) {
  const json::Value task = members[0], guest = members[1], embed = members[2],
                    mirror_of = members[3], mirrors = members[4], masked = members[5],
                    collapsed = members[6];
  Joined items(out, " [", list_comma);
  if (task.is_string()) items.next().append(task);
  if (guest.is_true()) items.next() += "guest";
  if (const json::Value title = embed.member("title"); title.is_string()) {
    items.next() += "embed: ";
    out.append(title);
  }
  if (mirror_of.is_string()) {
    items.next() += "mirror of ";
    out.append(mirror_of);
  }
  if (const auto count = mirrors.count()) {
    items.next().number(*count);
    out += " mirrors";
  }
  if (masked.is_true()) items.next() += "masked";
  if (collapsed.is_true()) items.next() += "collapsed";
  if (items.any()) out += ']';
}

void page_line(Rendering& out, json::Value page) {
  static constexpr std::array<std::string_view, 6> keys = {"title",  "createdAt", "journal",
                                                           "blocks", "backlinks", "ref"};
  const auto [title_value, created_at, journal, blocks, backlinks, ref] = page.members(keys);
  const std::string_view title = title_value.string();
  out += title;
  Joined parts(out, "  \u00B7 ", middle_dot);
  if (const std::string_view created = created_at.string(); date_beside(title, created)) {
    append_date(parts.next(), created);
  }
  if (journal.is_true()) parts.next() += "journal";
  if (const auto count = blocks.count()) {
    parts.next().number(*count);
    out += *count == 1 ? " bullet" : " bullets";
  }
  if (const auto count = backlinks.count()) {
    parts.next().number(*count);
    out += " links";
  }
  out += "  ";
  out.append(ref);
}

bool date_beside(std::string_view title, std::string_view created) {
  return !created.empty() && created != title;
}

void append_date(Rendering& out, std::string_view created) {
  if (created.find('T') != date_length) {
    out += created;
    return;
  }
  out += created.substr(0, date_length);
  out += ' ';
  out += created.substr(date_length + 1);
}

}  // namespace text
