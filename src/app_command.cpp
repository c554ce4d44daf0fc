#include "app_command.hpp"

#include "fail.hpp"

int run_app_command(const args::Invocation&, const args::GlobalFlags&, const Env&, bool json,
                    int, std::ostream& out, std::ostream& err) {
  return fail({"internal", "Not available yet.", std::nullopt}, json, out, err);
}
