// Feeds arbitrary bytes to the reply splitter, the validator and the bounded reader, and checks
// that they agree with each other and with the JSON library's own acceptance.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "common.hpp"
#include "json/json_reader.hpp"
#include "json/reply.hpp"
#include "util/utf8.hpp"

namespace {

using fuzz::check;

bool starts_with_object(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

// Where the library is laxer than the grammar: it skips a leading byte order mark, and takes a
// NUL byte for the end of the text.
bool library_lax_about(std::string_view text) {
  return text.starts_with("\xef\xbb\xbf") || text.find('\0') != std::string_view::npos;
}

// Each member's text reads as the same value as that member of the whole object.
void check_members_match(const json::Members& members, const nlohmann::json& whole) {
  check(whole.is_object() && whole.size() == members.size());
  for (const auto& [key, text] : members) {
    check(json::valid_json(text));
    const auto member = json::parse_value(text);
    check(member.has_value() && whole.contains(key) && *member == whole.at(key));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool valid = json::valid_json(text);
  const auto members = json::split_members(text);
  const auto value = json::parse_value(text);

  check(!valid || util::utf8_valid(text));
  check(members.has_value() == (valid && starts_with_object(text)));
  check(!value || valid);
  if (members && value) check_members_match(*members, *value);
  // Our grammar is the library's minus what it cannot hold (unpaired surrogates, numbers past a
  // double), so whatever it accepts we accept; its parser does not recurse, whatever the depth.
  if (!library_lax_about(text) && nlohmann::json::accept(text.begin(), text.end())) check(valid);
  return 0;
}
