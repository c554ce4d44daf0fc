#include "shells.hpp"

namespace support {

std::string found(std::string_view configured) {
  if (configured.empty() || configured.ends_with("-NOTFOUND")) return {};
  return std::string(configured);
}

Launch shell_launch(const std::string& shell, std::vector<std::string> options,
                    const std::string& script, const std::string& home,
                    const std::map<std::string, std::string>& extra_env) {
  Launch out;
  out.program = shell;
  out.args = std::move(options);
  out.args.push_back("-c");
  out.args.push_back(script);
  out.env = {{"HOME", home}, {"PATH", "/usr/bin:/bin"}};
  for (const auto& [name, value] : extra_env) out.env[name] = value;
  return out;
}

Result run_shell(const std::string& shell, std::vector<std::string> options,
                 const std::string& script, const std::string& home,
                 const std::map<std::string, std::string>& extra_env) {
  return launch(shell_launch(shell, std::move(options), script, home, extra_env));
}

std::string single_quoted(std::string_view word) {
  std::string out = "'";
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace support
