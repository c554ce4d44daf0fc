#include "args/params.hpp"

#include <nlohmann/json.hpp>

namespace args {

nlohmann::json params(const Invocation& inv) {
  nlohmann::json p = nlohmann::json::object();
  const CommandRow& r = row(inv.command);
  switch (r.positionals) {
    case Positionals::words: p[r.params_key] = inv.arg.value_or(""); break;
    case Positionals::ref_and_text:
      p[r.params_key] = inv.arg.value_or("");
      p[r.text_key] = inv.text.value_or("");
      break;
    case Positionals::refs:
      if (!inv.refs.empty()) p[r.params_key] = inv.refs;
      break;
    case Positionals::none:
    case Positionals::skill_word: break;
  }
  const Opts& o = inv.opts;
  const auto number = [&](const char* key, const std::optional<std::uint64_t>& value) {
    if (value) p[key] = *value;
  };
  const auto string = [&](const char* key, const std::optional<std::string>& value) {
    if (value) p[key] = *value;
  };
  const auto flag = [&](const char* key, bool on) {
    if (on) p[key] = true;
  };
  number("limit", o.limit);
  number("maxChars", o.max_chars);
  number("depth", o.depth);
  number("backlinks", o.backlinks);
  string("page", o.page);
  string("cursor", o.cursor);
  string("under", o.under);
  string("ifUpdated", o.if_updated);
  string("session", o.session);
  flag("journal", o.journal);
  flag("unlinked", o.unlinked);
  flag("all", o.all);
  flag("main", o.main);
  flag("dryRun", o.dry_run);
  flag("ids", o.ids);
  return p;
}

}  // namespace args
