#include "options.hpp"

#include <charconv>
#include <string_view>

#include "util/try.hpp"

namespace standin {
namespace {

std::expected<std::chrono::seconds, std::string> seconds_of(const std::string& text) {
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos || text == "0")
    return std::unexpected("--idle-timeout wants a whole number of seconds, at least 1");
  return std::chrono::seconds(std::stoi(text));
}

}  // namespace

std::expected<std::size_t, std::string> buffer_budget(const char* bytes, std::size_t fallback) {
  if (!bytes) return fallback;
  const std::string_view text(bytes);
  std::size_t budget = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), budget);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || budget == 0)
    return std::unexpected("OLVEK_STANDIN_BUFFER_BUDGET wants a whole number of bytes, at least 1");
  return budget;
}

std::expected<Options, std::string> parse_options(const std::vector<std::string>& args,
                                                  const char* home) {
  Options options;
  bool have_socket = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takes_value = a == "--notes" || a == "--socket" || a == "--idle-timeout";
    if (takes_value && i + 1 >= args.size()) return std::unexpected(a + " needs a value");
    if (a == "--notes") {
      options.notes = args[++i];
    } else if (a == "--socket") {
      options.socket = args[++i];
      have_socket = true;
    } else if (a == "--idle-timeout") {
      OLVEK_TRY(idle, seconds_of(args[++i]));
      options.idle = idle;
    } else if (a == "--save") {
      options.save = true;
    } else if (a == "--no-index") {
      options.no_index = true;
    } else if (a == "-h" || a == "--help") {
      options.help = true;
      return options;
    } else {
      return std::unexpected("unknown argument " + a);
    }
  }
  if (options.notes.empty()) return std::unexpected("--notes FILE is required");
  if (!have_socket) {
    if (!home || !*home) return std::unexpected("HOME isn't set; pass --socket PATH");
    options.socket = std::filesystem::path(home) / "Library/Application Support/olvek/cli/cli.sock";
  }
  return options;
}

}  // namespace standin
