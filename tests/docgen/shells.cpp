/*
 * Runs a script in a chosen shell with only HOME and a short PATH set, and offers string helpers
 * to tell whether a shell was configured and to quote a word for a script.
 */
#include "shells.hpp"

namespace docgen_test {

std::string found(std::string_view configured) {
  if (configured.empty() || configured.ends_with("-NOTFOUND")) return {};
  return std::string(configured);
}

support::Result run_shell(const std::string& shell, std::vector<std::string> options,
                          const std::string& script, const std::string& home) {
  support::Launch launch;
  launch.program = shell;
  launch.args = std::move(options);
  launch.args.push_back("-c");
  launch.args.push_back(script);
  launch.env = {{"HOME", home}, {"PATH", "/usr/bin:/bin"}};
  return support::launch(launch);
}

std::string single_quoted(std::string_view word) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: a'b becomes 'a'\''b'.
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace docgen_test
