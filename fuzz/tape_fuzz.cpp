// Plays arbitrary bytes as what the app sends on one connection, as session_fuzz does, for the
// command named by the input's first byte, and asks for the tape of the reply line, as text
// format does. A result rendered from that tape must be exactly the result rendered on its own,
// read again from its text.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "args/command.hpp"
#include "common.hpp"
#include "json/tape.hpp"
#include "peer.hpp"
#include "rpc/session.hpp"
#include "text/render.hpp"

namespace {

using fuzz::check;
using fuzz::Peer;

// The app commands: every command but skill, which never asks the app.
constexpr std::size_t app_commands = args::command_count - 1;

void play(const Peer& peer, args::Command command, std::string_view bytes) {
  auto session =
      rpc::Session::connect(peer.path(), {std::chrono::seconds(1), std::chrono::seconds(60)});
  check(session.has_value());
  const util::Fd app = peer.answer(bytes);
  if (!session->hello()) return;
  std::optional<rpc::LineTape> line;
  auto result = session->request(args::name(command), {}, &line);
  if (!result) return;
  // A result nested past the limit comes without a tape, and is read on its own either way.
  if (!line) return;
  const std::optional<json::Tape> tape =
      json::Tape::of(result->line(), std::move(line->nodes), line->result);
  std::string pieces;
  text::render(command, tape, [&](std::string_view piece) { pieces += piece; });
  check(pieces == text::render(command, result->view()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Peer peer;
  if (size == 0) return 0;
  const auto command = static_cast<args::Command>(data[0] % app_commands);
  play(peer, command, {reinterpret_cast<const char*>(data) + 1, size - 1});
  return 0;
}
