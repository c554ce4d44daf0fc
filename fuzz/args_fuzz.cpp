// Feeds argument lists to the early scan, the parser and the request params, as the program
// does: the words, separated by NUL bytes as in an argument vector, are checked as UTF-8 first.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "args/params.hpp"
#include "args/parse.hpp"
#include "arguments.hpp"
#include "common.hpp"

namespace {

using fuzz::check;

std::vector<std::string> words_of(std::string_view input) {
  std::vector<std::string> words;
  while (!input.empty()) {
    const auto end = input.find('\0');
    words.emplace_back(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto words = words_of({reinterpret_cast<const char*>(data), size});
  std::vector<const char*> argv{"olvek"};
  for (const auto& word : words) argv.push_back(word.c_str());
  const Arguments gathered = arguments(argv);
  if (gathered.refusal) return 0;  // the program reports it and stops here

  (void)args::global(gathered.words);
  const auto parsed = args::parse(gathered.words);
  if (!parsed) {
    check(!parsed.error().message.empty() && !parsed.error().hint.empty());
    return 0;
  }
  if (const auto* run = std::get_if<args::Run>(&*parsed)) {
    const nlohmann::json params = args::params(run->invocation);
    check(params.is_object());
    // Writing the request throws on a string that is not UTF-8.
    (void)params.dump();
  }
  return 0;
}
