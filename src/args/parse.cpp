#include "args/parse.hpp"

#include <algorithm>
#include <charconv>

#include "args/flags.hpp"
#include "util/try.hpp"

namespace args {
namespace {

constexpr std::string_view help_hint = "Run: olvek --help";
constexpr std::string_view once_hint = "Give each flag once.";

// The index of the first "--", which ends the flags, or the end of the list.
std::size_t boundary(std::span<const std::string> words) {
  return static_cast<std::size_t>(std::ranges::find(words, "--") - words.begin());
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string command_hint(Command command) {
  return "Run: olvek " + std::string(name(command)) + " --help";
}

std::unexpected<Usage> refuse(std::string message, std::string_view hint) {
  return std::unexpected(usage(std::move(message), std::string(hint)));
}

// The word that names the command for help: flags and a --socket path are passed over.
std::optional<Command> help_command(std::span<const std::string> early) {
  for (std::size_t i = 0; i < early.size(); ++i) {
    if (early[i] == "--socket") {
      ++i;
    } else if (!early[i].starts_with("-")) {
      return from_name(early[i]);
    }
  }
  return std::nullopt;
}

// Help and version win over every error the later stages would find.
std::optional<Parsed> early_answer(std::span<const std::string> words) {
  const auto early = words.first(boundary(words));
  const auto has = [&](std::string_view w) { return std::ranges::find(early, w) != early.end(); };
  if (has("-h") || has("--help")) return Help{help_command(early)};
  if (has("--version")) return Version{};
  return std::nullopt;
}

// What the left-to-right scan gathers.
struct Scan {
  std::optional<Command> command;
  std::vector<std::string_view> recorded;  // canonical names, in command-line order
  std::vector<std::string> positional;
  Opts opts;
};

// Walks the words once, left to right: the command, each flag and its value, the other words.
class ArgumentScanner {
 public:
  explicit ArgumentScanner(std::span<const std::string> words) : m_words(words) {}

  std::expected<Scan, Usage> scan() {
    bool flags_ended = false;
    for (m_at = 0; m_at < m_words.size(); ++m_at) {
      const std::string& word = m_words[m_at];
      if (!flags_ended && word == "--") {
        flags_ended = true;
        continue;
      }
      const bool is_flag = !flags_ended && word.size() >= 2 && word.starts_with('-');
      OLVEK_PASS_ERROR(is_flag ? flag(word) : positional(word));
    }
    return std::move(m_scan);
  }

 private:
  std::expected<void, Usage> positional(const std::string& word) {
    if (m_scan.command) {
      m_scan.positional.push_back(word);
      return {};
    }
    m_scan.command = from_name(word);
    if (!m_scan.command) {
      return refuse("Unknown command " + quoted(word) + ".",
                    "Commands: " + command_list() + ". Run: olvek --help");
    }
    return {};
  }

  std::expected<void, Usage> flag(std::string_view word) {
    const auto equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    std::optional<std::string_view> attached;
    if (equals != std::string_view::npos) attached = word.substr(equals + 1);

    if (name == "--dev" || name == "--json" || name == "--text") {
      if (attached) return refuse(std::string(name) + " takes no value.", help_hint);
      return {};
    }
    if (name == "--socket") return socket(attached);
    const Flag* known = find_flag(name);
    if (known == nullptr) {
      return refuse("Unknown flag " + quoted(name) + ".",
                    "Run: olvek --help. To search for text starting with -, put -- before it: "
                    "olvek search -- \"-word\"");
    }
    return command_flag(*known, attached);
  }

  // The path is not kept: global() supplies it. Only its presence is checked.
  std::expected<void, Usage> socket(std::optional<std::string_view> attached) {
    if (m_socket_seen) return refuse("--socket given twice.", once_hint);
    const auto path = attached ? attached : next_value();
    if (!path || path->empty()) return refuse("--socket needs a path.", help_hint);
    m_socket_seen = true;
    return {};
  }

  std::expected<void, Usage> command_flag(const Flag& known,
                                          std::optional<std::string_view> attached) {
    const std::string long_name = "--" + std::string(known.name);
    if (std::ranges::find(m_scan.recorded, known.name) != m_scan.recorded.end()) {
      return refuse(long_name + " given twice.", once_hint);
    }
    m_scan.recorded.push_back(known.name);

    if (!known.takes_value()) {
      if (attached) return refuse(long_name + " takes no value.", help_hint);
      m_scan.opts.*std::get<bool Opts::*>(known.field) = true;
      return {};
    }
    const auto value = attached ? attached : next_value();
    if (!value) return refuse(long_name + " needs a value.", help_hint);
    if (const auto* field = std::get_if<std::optional<std::string> Opts::*>(&known.field)) {
      m_scan.opts.*(*field) = std::string(*value);
      return {};
    }
    OLVEK_TRY(n, number(known.name, *value, known.minimum));
    m_scan.opts.*std::get<std::optional<std::uint64_t> Opts::*>(known.field) = n;
    return {};
  }

  // The next word as a flag's value, consumed whatever it looks like, except "--".
  std::optional<std::string_view> next_value() {
    if (m_at + 1 >= m_words.size() || m_words[m_at + 1] == "--") return std::nullopt;
    return m_words[++m_at];
  }

  std::span<const std::string> m_words;
  std::size_t m_at = 0;
  bool m_socket_seen = false;
  Scan m_scan;
};

std::string joined(std::span<const std::string> words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += ' ';
    text += words[i];
  }
  return text;
}

std::expected<Invocation, Usage> skill_invocation(Invocation inv, const Scan& scan) {
  const auto& words = scan.positional;
  constexpr std::string_view skill_hint = "Run: olvek skill --help";
  if (words.empty()) {
    if (!scan.recorded.empty()) {
      return refuse(
          "--" + std::string(scan.recorded.front()) + " goes with \"olvek skill install\".",
          skill_hint);
    }
    return inv;
  }
  if (words.front() != "install") {
    return refuse("\"olvek skill\" knows only \"install\", got " + quoted(words.front()) + ".",
                  skill_hint);
  }
  if (words.size() > 1) {
    return refuse("\"olvek skill install\" takes no argument, got " + quoted(words[1]) + ".",
                  skill_hint);
  }
  inv.arg = "install";
  return inv;
}

// Places the positional words as the command's row says it takes them.
std::expected<Invocation, Usage> invocation(Command command, Scan scan) {
  Invocation inv{command, std::nullopt, std::nullopt, {}, scan.opts};
  const auto& words = scan.positional;
  const CommandRow& shape = row(command);
  const std::string quoted_command = quoted("olvek " + std::string(shape.name));
  switch (shape.positionals) {
    case Positionals::none:
      if (!words.empty()) {
        return refuse(quoted_command + " takes no argument, got " + quoted(words.front()) + ".",
                      command_hint(command));
      }
      return inv;
    case Positionals::ref_and_text:
      if (words.size() < 2) {
        return refuse(
            quoted_command + " needs " +
                (words.empty() ? "a ref and the new text" : "the new text after the ref") + ".",
            command_hint(command));
      }
      inv.arg = words.front();
      inv.text = joined(std::span(words).subspan(1));
      return inv;
    case Positionals::refs: inv.refs = std::move(scan.positional); return inv;
    case Positionals::skill_word: return skill_invocation(std::move(inv), scan);
    case Positionals::words:
      if (words.empty()) {
        return refuse(quoted_command + " needs " + std::string(shape.needs) + ".",
                      command_hint(command));
      }
      inv.arg = joined(words);
      return inv;
  }
  return inv;
}

}  // namespace

Usage usage(std::string message, std::string hint) { return {std::move(message), std::move(hint)}; }

GlobalFlags global(std::span<const std::string> words) {
  GlobalFlags flags;
  const std::size_t end = boundary(words);
  for (std::size_t i = 0; i < end; ++i) {
    const std::string& word = words[i];
    const Flag* known = find_flag(word);
    if (known != nullptr && known->takes_value()) {
      // The word after it is the value, as the parser reads it: a title of "--socket=P" names
      // a page, never a socket.
      if (i + 1 < end) ++i;
    } else if (word == "--dev") {
      flags.dev = true;
    } else if (word == "--json") {
      flags.format = Format::Json;
    } else if (word == "--text") {
      flags.format = Format::Text;
    } else if (word == "--socket") {
      flags.socket.reset();
      if (i + 1 < end) flags.socket = words[++i];
    } else if (word.starts_with("--socket=")) {
      flags.socket = word.substr(9);
    }
  }
  return flags;
}

std::expected<Parsed, Usage> parse(std::span<const std::string> words) {
  if (words.empty()) return NoCommand{};
  if (auto early = early_answer(words)) return *early;

  OLVEK_TRY(scan, ArgumentScanner(words).scan());
  if (!scan.command) {
    if (scan.recorded.empty()) return NoCommand{};
    return refuse("No command given.", help_hint);
  }
  const Command command = *scan.command;
  const auto accepted = accepted_flags(command);
  for (const std::string_view flag : scan.recorded) {
    if (std::ranges::find(accepted, flag) == accepted.end()) {
      return refuse("--" + std::string(flag) + " doesn't apply to " +
                        quoted("olvek " + std::string(name(command))) + ".",
                    command_hint(command));
    }
  }
  OLVEK_TRY(inv, invocation(command, std::move(scan)));
  return Run{std::move(inv)};
}

std::expected<std::uint64_t, Usage> number(std::string_view flag, std::string_view value,
                                           std::uint64_t minimum) {
  const auto refused = [&] {
    return refuse("--" + std::string(flag) + " needs a whole number of at least " +
                      std::to_string(minimum) + ", got " + quoted(value) + ".",
                  help_hint);
  };
  std::string_view digits = value;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    return refused();
  }
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc{} || end != digits.data() + digits.size() || n < minimum) return refused();
  return n;
}

}  // namespace args
