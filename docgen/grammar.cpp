/*
 * Builds the Grammar that the page and completion writers work from, by copying the argument
 * parser's own tables and help texts into owned strings. grammar() walks the command table and has
 * command() look up a full row for each flag name a command lists, then adds the global flags, the
 * help sections and two socket paths. The first step that fails ends the run with its message, so
 * a caller gets a whole Grammar or none.
 */
#include "docgen/grammar.hpp"

#include <utility>

#include "args/command.hpp"
#include "args/help.hpp"
#include "args/parse.hpp"
#include "env.hpp"
#include "resolve_socket.hpp"
#include "util/try.hpp"

namespace docgen {
namespace {

// "N" as it is; "<skills folder>" without its brackets, as the completions name a value.
std::string bare(std::string_view placeholder) {
  // Both brackets must be there: "<N>" becomes "N", while "N" or an empty placeholder comes back
  // unchanged.
  if (placeholder.starts_with('<') && placeholder.ends_with('>')) {
    placeholder.remove_prefix(1);
    placeholder.remove_suffix(1);
  }
  return std::string(placeholder);
}

// The row holds the name without dashes, so "limit" becomes "--limit" here. with_dev_name is true
// for every command flag; only global flags carry that choice in their row.
FlagDoc command_flag(const args::Flag& flag) {
  return {"--" + std::string(flag.name),
          std::string(flag.short_name),
          flag.value,
          bare(flag.placeholder),
          flag.minimum,
          true,
          std::string(flag.completion)};
}

FlagDoc global_flag(const args::GlobalFlag& flag) {
  // The name is copied as the row has it, with no dashes added, unlike in command_flag. The 0
  // fills minimum, which global rows don't supply here.
  return {
      std::string(flag.name), std::string(flag.short_name), flag.value, bare(flag.placeholder), 0,
      flag.with_dev_name,     std::string(flag.description)};
}

// Fails naming the command and the flag when one of its flags has no row in flags.cpp.
std::expected<CommandDoc, std::string> command(const args::CommandRow& row) {
  CommandDoc doc{
      std::string(row.name), std::string(row.summary), std::string(row.help), {}, {}, false};
  for (const std::string_view name : row.flags) {
    // find_flag is asked for the name with its dashes, though row.flags lists it without them.
    const args::Flag* flag = args::find_flag("--" + std::string(name));
    if (!flag) {
      return std::unexpected("the command " + std::string(row.name) + " accepts --" +
                             std::string(name) + ", which has no row in src/args/flags.cpp");
    }
    doc.flags.push_back(command_flag(*flag));
  }
  if (row.positionals == args::Positionals::skill_word) doc.words = {"install"};
  doc.takes_arguments = args::takes_own_words(row);
  doc.names_a_page = row.names_a_page;
  return doc;
}

HelpSections help_sections() {
  const args::HelpParts parts = args::help_parts();
  HelpSections out{std::string(parts.examples),     std::string(parts.query_operators),
                   std::string(parts.flag_lines),   std::string(parts.exit_codes),
                   std::string(parts.exit_heading), {}};
  for (const std::string_view remark : parts.remarks) out.remarks.emplace_back(remark);
  return out;
}

// The socket paths the tool uses, for a home folder written as $HOME.
std::expected<std::string, std::string> socket_path(bool dev) {
  // "$HOME" is plain text to C++, which expands nothing in a string, so the path keeps it as
  // written and doesn't depend on the build machine's home folder.
  const driver::Env env = driver::make_env("$HOME", nullptr, false, false);
  auto path = driver::resolve_socket(args::GlobalFlags{std::nullopt, dev, args::Format::None}, env);
  if (!path) return std::unexpected(path.error().message);
  return *path;
}

}  // namespace

std::expected<Grammar, std::string> grammar() {
  Grammar g;
  // The index is cast straight to args::Command, so the enumerators must run from 0 to
  // command_count - 1 without gaps.
  for (std::size_t i = 0; i < args::command_count; ++i) {
    OLVEK_TRY(doc, command(args::row(static_cast<args::Command>(i))));
    g.commands.push_back(std::move(doc));
  }
  for (const args::GlobalFlag& flag : args::global_flags())
    g.global_flags.push_back(global_flag(flag));
  g.help = help_sections();
  auto normal = socket_path(false);
  auto dev = socket_path(true);
  // When both paths fail, the message of the normal one is reported.
  if (!normal || !dev) return std::unexpected(!normal ? normal.error() : dev.error());
  g.default_socket = std::move(*normal);
  g.dev_socket = std::move(*dev);
  return g;
}

}  // namespace docgen
