// Feeds argument lists to the early scan, the parser, the request params and the request line,
// as the program does: the words, separated by NUL bytes as in an argument vector, are checked
// as UTF-8 first. The line must be what the JSON library writes for the same request, whether
// the text is encoded where it lies or into a line of its own.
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
#include "rpc/wire.hpp"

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

// The request line the JSON library writes for `params`, which it sorts by key.
std::string library_line(std::string_view method, const std::vector<util::Member>& params) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : params) {
    if (const auto* list = std::get_if<std::span<const std::string>>(&value)) {
      object[std::string(key)] = std::vector<std::string>(list->begin(), list->end());
    } else {
      std::visit([&object, key](const auto& v) { object[std::string(key)] = v; }, value);
    }
  }
  return nlohmann::json{{"id", 1}, {"jsonrpc", "2.0"}, {"method", method}, {"params", object}}
             .dump() +
         "\n";
}

// The text whose memory the program lets the line be written in, when the command has one.
std::string* room_of(args::Invocation& invocation) {
  auto& text = args::row(invocation.command).positionals == args::Positionals::ref_and_text
                   ? invocation.text
                   : invocation.arg;
  return text ? &*text : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto words = words_of({reinterpret_cast<const char*>(data), size});
  std::vector<const char*> argv{"olvek"};
  for (const auto& word : words) argv.push_back(word.c_str());
  const driver::Arguments gathered = driver::arguments(argv);
  if (gathered.refusal) return 0;  // the program reports it and stops here

  (void)args::global(gathered.words);
  const auto parsed = args::parse(gathered.words);
  if (!parsed) {
    check(!parsed.error().message.empty() && !parsed.error().hint.empty());
    return 0;
  }
  if (const auto* run = std::get_if<args::Run>(&*parsed)) {
    args::Invocation invocation = run->invocation;
    std::string* room = room_of(invocation);
    // Now and then no room past the text, so its line is one of its own.
    if (room != nullptr && size % 2 == 0) room->reserve(room->size() + size);
    const auto params = args::params(invocation);
    const std::string_view method = args::name(invocation.command);
    // Writing the request throws on a string that is not UTF-8.
    const std::string expected = library_line(method, params);
    auto request = rpc::Request::encode(method, params, room);
    check(request.has_value() && request->line(1) == expected);
  }
  return 0;
}
