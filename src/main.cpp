#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "arguments.hpp"
#include "env.hpp"
#include "fail.hpp"
#include "last_resort.hpp"
#include "output.hpp"
#include "run.hpp"

int main(int argc, char** argv) {
  // A reader that goes away early (such as head) must not end the process by a signal.
  ::signal(SIGPIPE, SIG_IGN);
  driver::Output out(1);
  driver::Output err(2);
  const driver::Arguments args = driver::arguments({argv, static_cast<std::size_t>(argc)});
  const driver::Env env = driver::make_env(std::getenv("HOME"), std::getenv("OLVEK_SOCKET"),
                                           ::isatty(1) == 1, ::isatty(0) == 1);
  const driver::Reporting reporting{driver::output_is_json(args, env), out, err};
  driver::report_on_terminate(reporting);
  int code = 0;
  try {
    code = driver::run(args, env, 0, reporting);
  } catch (...) {
    code = driver::report_unexpected(std::current_exception(), reporting);
  }
  out.flush();
  // Output that never arrived is no success; a run that failed already keeps its own report,
  // and this one is a line on stderr alone, as stdout is what failed.
  if (code == 0 && out.error() != 0) {
    code =
        driver::fail(driver::output_failure(out.error()), {.json = false, .out = out, .err = err});
  }
  return code;
}
