#include "docgen/completion.hpp"

#include <algorithm>

namespace docgen {

std::string replaced(std::string text, std::string_view placeholder, std::string_view value) {
  text.replace(text.find(placeholder), placeholder.size(), value);
  return text;
}

std::string spaced(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::vector<const FlagDoc*> value_flags(const Grammar& g) {
  std::vector<const FlagDoc*> out;
  const auto add = [&](const FlagDoc& f) {
    const bool seen = std::ranges::any_of(out, [&](const FlagDoc* x) { return x->name == f.name; });
    if (f.value != Value::none && !seen) out.push_back(&f);
  };
  for (const FlagDoc& f : g.global_flags) add(f);
  for (const CommandDoc& c : g.commands) {
    for (const FlagDoc& f : c.flags) add(f);
  }
  return out;
}

}  // namespace docgen
