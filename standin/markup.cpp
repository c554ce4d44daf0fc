#include "markup.hpp"

#include <algorithm>

namespace standin {
namespace {

bool word_byte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// Each run of tildes opens a secret that the next run on the same line closes; a run with
// no partner after it on its line is typed text, such as "~" for "about".
void mask_line(std::string_view line, Shown& out) {
  while (true) {
    const auto open = line.find('~');
    const auto inside = open == std::string_view::npos ? open : line.find_first_not_of('~', open);
    const auto close = inside == std::string_view::npos ? inside : line.find('~', inside);
    if (close == std::string_view::npos) break;
    out.text.append(line.substr(0, open));
    out.text.append("•••");
    out.masked = true;
    line.remove_prefix(std::min(line.size(), line.find_first_not_of('~', close)));
  }
  out.text.append(line);
}

}  // namespace

std::string_view task_of(std::string_view stored) {
  for (std::string_view word : {"todo ", "done "})
    if (stored.starts_with(word)) return word.substr(0, 4);
  return {};
}

Shown shown(std::string_view stored) {
  Shown out;
  out.task = std::string(task_of(stored));
  while (!stored.empty()) {
    const auto line_feed = stored.find('\n');
    const std::size_t end = line_feed == std::string_view::npos ? stored.size() : line_feed + 1;
    mask_line(stored.substr(0, end), out);
    stored.remove_prefix(end);
  }
  return out;
}

std::vector<std::string> linked_titles(std::string_view stored) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const auto open = stored.find("[[", from);
    if (open == std::string_view::npos) break;
    const auto close = stored.find("]]", open + 2);
    if (close == std::string_view::npos) break;
    out.emplace_back(stored.substr(open + 2, close - open - 2));
    from = close + 2;
  }
  if (const std::string_view task = task_of(stored); !task.empty()) out.emplace_back(task);
  return out;
}

bool names_task_page(std::string_view title) {
  const std::string name = lower(title);
  return name == "todo" || name == "done";
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  for (const char c : text) {
    if (word_byte(static_cast<unsigned char>(c))) {
      current += c;
    } else if (!current.empty()) {
      out.push_back(lower(current));
      current.clear();
    }
  }
  if (!current.empty()) out.push_back(lower(current));
  return out;
}

bool mentions(std::string_view text, std::string_view title) {
  if (title.empty()) return false;
  const std::string haystack = lower(text);
  const std::string needle = lower(title);
  for (auto at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    const bool starts = at == 0 || !word_byte(static_cast<unsigned char>(haystack[at - 1]));
    const auto end = at + needle.size();
    const bool ends =
        end == haystack.size() || !word_byte(static_cast<unsigned char>(haystack[end]));
    if (starts && ends) return true;
  }
  return false;
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace standin
