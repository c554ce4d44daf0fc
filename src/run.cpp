#include "run.hpp"

#include <utility>
#include <variant>

#include "app_command.hpp"
#include "args/help.hpp"
#include "fail.hpp"
#include "skill_command.hpp"
#include "version_command.hpp"

namespace driver {
namespace {

rpc::Failure usage_failure(const args::Usage& usage) {
  return {"usage", usage.message, usage.hint};
}

void write(Writer& writer, std::string_view text) {
  writer.write(text);
  writer.flush();
}

// Takes what it is given and keeps none of it.
class Discard final : public Writer {
 public:
  void write(std::string_view) override {}
  void flush() override {}
};

}  // namespace

bool output_is_json(const Arguments& arguments, const Env& env) {
  switch (args::global(arguments.words).format) {
    case args::Format::Json: return true;
    case args::Format::Text: return false;
    case args::Format::None: break;
  }
  return !env.stdout_is_terminal;
}

int run(const Arguments& arguments, const Env& env, int in, const Reporting& reporting) {
  if (arguments.refusal) return fail(usage_failure(*arguments.refusal), reporting);

  auto parsed = args::parse(arguments.words);
  if (!parsed) return fail(usage_failure(parsed.error()), reporting);

  if (std::holds_alternative<args::NoCommand>(*parsed)) {
    write(reporting.err, args::short_usage());
    if (!reporting.json) return 1;
    // The usage text already stands on stderr, so no "olvek: " line follows it.
    Discard discard;
    return fail({"usage", "No command given.", "Run: olvek --help"},
                {.json = true, .out = reporting.out, .err = discard});
  }
  if (const auto* help = std::get_if<args::Help>(&*parsed)) {
    write(reporting.out, help->command ? args::command_help(*help->command) : args::general_help());
    return 0;
  }
  const args::GlobalFlags flags = args::global(arguments.words);
  if (std::holds_alternative<args::Version>(*parsed)) return run_version(flags, env, reporting);

  args::Invocation& invocation = std::get<args::Run>(*parsed).invocation;
  if (invocation.command == args::Command::Skill) return run_skill(invocation, env, reporting);
  return run_app_command(std::move(invocation), flags, env, in, reporting);
}

}  // namespace driver
