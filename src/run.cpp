#include "run.hpp"

#include <variant>

#include "app_command.hpp"
#include "args/help.hpp"
#include "fail.hpp"
#include "skill_command.hpp"
#include "version_command.hpp"

namespace {

rpc::Failure usage_failure(const args::Usage& usage) {
  return {"usage", usage.message, usage.hint};
}

bool json_format(const args::GlobalFlags& flags, const Env& env) {
  switch (flags.format) {
    case args::Format::Json: return true;
    case args::Format::Text: return false;
    case args::Format::None: break;
  }
  return !env.stdout_is_terminal;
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
  return json_format(args::global(arguments.words), env);
}

int run(const Arguments& arguments, const Env& env, int in, Writer& out, Writer& err) {
  const args::GlobalFlags flags = args::global(arguments.words);
  const bool json = json_format(flags, env);
  if (arguments.refusal) return fail(usage_failure(*arguments.refusal), json, out, err);

  auto parsed = args::parse(arguments.words);
  if (!parsed) return fail(usage_failure(parsed.error()), json, out, err);

  if (std::holds_alternative<args::NoCommand>(*parsed)) {
    write(err, args::short_usage());
    if (!json) return 1;
    // The usage text already stands on stderr, so no "olvek: " line follows it.
    Discard discard;
    return fail({"usage", "No command given.", "Run: olvek --help"}, json, out, discard);
  }
  if (const auto* help = std::get_if<args::Help>(&*parsed)) {
    write(out, help->command ? args::command_help(*help->command) : args::general_help());
    return 0;
  }
  if (std::holds_alternative<args::Version>(*parsed))
    return run_version(flags, env, json, out, err);

  const args::Invocation& invocation = std::get<args::Run>(*parsed).invocation;
  if (invocation.command == args::Command::Skill) return run_skill(invocation, env, json, out, err);
  return run_app_command(invocation, flags, env, json, in, out, err);
}
