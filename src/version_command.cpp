#include "version_command.hpp"

#include "fail.hpp"

int run_version(const args::GlobalFlags&, const Env&, bool json, std::ostream& out,
                std::ostream& err) {
  return fail({"internal", "Not available yet.", std::nullopt}, json, out, err);
}
