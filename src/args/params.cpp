#include "args/params.hpp"

#include <nlohmann/json.hpp>

namespace args {

nlohmann::json params(const Invocation& inv) {
  nlohmann::json p = nlohmann::json::object();
  const std::string arg = inv.arg.value_or("");
  switch (inv.command) {
    case Command::Search: p["query"] = arg; break;
    case Command::Read:
    case Command::Links:
    case Command::Open:
    case Command::Delete: p["target"] = arg; break;
    case Command::Append: p["text"] = arg; break;
    case Command::Set:
      p["target"] = arg;
      p["text"] = inv.text.value_or("");
      break;
    case Command::Revert:
      if (!inv.refs.empty()) p["targets"] = inv.refs;
      break;
    case Command::Status:
    case Command::Pages:
    case Command::Context:
    case Command::Skill: break;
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
