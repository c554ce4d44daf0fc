#include "arguments.hpp"

#include <string_view>

#include "util/utf8.hpp"

namespace driver {
namespace {

std::string_view last_component(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

Arguments arguments(std::span<const char* const> argv) {
  Arguments result;
  if (argv.empty()) return result;
  const std::string_view program = argv[0] != nullptr ? argv[0] : "";
  if (last_component(program) == "olvek-dev") result.words.emplace_back("--dev");
  // Every later step expects UTF-8, so a word that isn't is refused here, never passed on.
  if (!util::utf8_valid(program)) {
    result.refusal = args::usage("The program path isn't valid UTF-8.",
                                 "Run olvek from a path that is valid UTF-8.");
  }
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string_view word = argv[i];
    if (!result.refusal && !util::utf8_valid(word)) {
      result.refusal = args::usage("Argument " + std::to_string(i) + " isn't valid UTF-8.",
                                   "Pass every argument as UTF-8 text.");
    }
    result.words.emplace_back(word);
  }
  return result;
}

}  // namespace driver
