#include "skill_command.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "fail.hpp"
#include "json_text.hpp"
#include "skill/bundle.hpp"
#include "skill/install.hpp"
#include "text/visible.hpp"
#include "util/path.hpp"

namespace driver {
namespace {

std::string_view json_word(skill::Outcome outcome) {
  switch (outcome) {
    case skill::Outcome::Written: return "written";
    case skill::Outcome::Replaced: return "replaced";
    case skill::Outcome::Unchanged: return "unchanged";
  }
  return "";
}

std::string_view sentence(skill::Outcome outcome) {
  switch (outcome) {
    case skill::Outcome::Written: return "Installed the agent skills";
    case skill::Outcome::Replaced: return "Updated the agent skills";
    case skill::Outcome::Unchanged: return "The agent skills are already up to date";
  }
  return "";
}

std::string joined(const std::vector<std::string_view>& names, std::string_view separator,
                   std::string (*form)(std::string_view)) {
  std::string text;
  for (const std::string_view name : names) {
    if (!text.empty()) text += separator;
    text += form(name);
  }
  return text;
}

std::string as_is(std::string_view text) { return std::string(text); }

std::string report_text(skill::Outcome outcome, const std::string& dir) {
  // The folder as typed may hold controls, and this line is meant for a terminal.
  return text::visible(std::string(sentence(outcome)) + " (" + joined(skill::names(), ", ", as_is) +
                       ") in " + dir + "\n");
}

std::string report_document(skill::Outcome outcome, const std::string& dir) {
  return obj({{"path", quote(util::join_path(dir, skill::bundle().front().path))},
              {"dir", quote(dir)},
              {"skills", "[" + joined(skill::names(), ",", quote) + "]"},
              {"outcome", quote(json_word(outcome))}}) +
         "\n";
}

}  // namespace

int run_skill(const args::Invocation& invocation, const Env& env, const Reporting& reporting) {
  std::string text;
  if (!invocation.arg) {
    text = skill::bundle().front().text;
  } else {
    const std::optional<std::string>& dir = invocation.opts.dir;
    if (!dir) return fail(skill::missing_dir(env.home), reporting);
    const auto outcome = skill::install(*dir, skill::bundle(), invocation.opts.force);
    if (!outcome) return fail(outcome.error(), reporting);
    text = reporting.json ? report_document(*outcome, *dir) : report_text(*outcome, *dir);
  }
  reporting.out.write(text);
  reporting.out.flush();
  return 0;
}

}  // namespace driver
