#include "args/params.hpp"

#include <nlohmann/json.hpp>

#include "args/flags.hpp"

namespace args {
namespace {

// The flag's member, when the invocation gives the flag.
void add_flag(nlohmann::json& p, const Flag& flag, const Opts& opts) {
  if (const auto* on = std::get_if<bool Opts::*>(&flag.field)) {
    if (opts.**on) p[flag.request_key] = true;
  } else if (const auto* text = std::get_if<std::optional<std::string> Opts::*>(&flag.field)) {
    if (opts.**text) p[flag.request_key] = *(opts.**text);
  } else if (const auto& number =
                 opts.*std::get<std::optional<std::uint64_t> Opts::*>(flag.field)) {
    p[flag.request_key] = *number;
  }
}

}  // namespace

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
  for (const Flag& flag : command_flags()) {
    if (!flag.request_key.empty()) add_flag(p, flag, inv.opts);
  }
  return p;
}

}  // namespace args
