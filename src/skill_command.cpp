#include "skill_command.hpp"

#include "fail.hpp"

int run_skill(const args::Invocation&, const Env&, bool json, std::ostream& out,
              std::ostream& err) {
  return fail({"internal", "Not available yet.", std::nullopt}, json, out, err);
}
