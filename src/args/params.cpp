#include "args/params.hpp"

#include <algorithm>

#include "args/flags.hpp"

namespace args {
namespace {

// The flag's member, when the invocation gives the flag.
void add_flag(std::vector<util::Member>& p, const Flag& flag, const Opts& opts) {
  if (const auto* on = std::get_if<bool Opts::*>(&flag.field)) {
    if (opts.**on) p.push_back({flag.request_key, true});
  } else if (const auto* text = std::get_if<std::optional<std::string> Opts::*>(&flag.field)) {
    if (opts.**text) p.push_back({flag.request_key, std::string_view(*(opts.**text))});
  } else if (const auto& number =
                 opts.*std::get<std::optional<std::uint64_t> Opts::*>(flag.field)) {
    p.push_back({flag.request_key, *number});
  }
}

std::string_view text_or_empty(const std::optional<std::string>& text) {
  return text ? std::string_view(*text) : std::string_view();
}

}  // namespace

std::vector<util::Member> params(const Invocation& inv) {
  std::vector<util::Member> p;
  const CommandRow& r = row(inv.command);
  switch (r.positionals) {
    case Positionals::words: p.push_back({r.params_key, text_or_empty(inv.arg)}); break;
    case Positionals::ref_and_text:
      p.push_back({r.params_key, text_or_empty(inv.arg)});
      p.push_back({r.text_key, text_or_empty(inv.text)});
      break;
    case Positionals::refs:
      if (!inv.refs.empty()) p.push_back({r.params_key, std::span<const std::string>(inv.refs)});
      break;
    case Positionals::none:
    case Positionals::skill_word: break;
  }
  for (const Flag& flag : command_flags()) {
    if (!flag.request_key.empty()) add_flag(p, flag, inv.opts);
  }
  std::ranges::sort(p, {}, &util::Member::key);
  return p;
}

}  // namespace args
