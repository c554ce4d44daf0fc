// Plays arbitrary bytes as everything the app sends on one connection (its answer to the
// greeting, then to the command), and checks that the session ends with a result or a Failure,
// never a crash, a hang or a descriptor left open.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common.hpp"
#include "json/reply.hpp"
#include "peer.hpp"
#include "rpc/failure.hpp"
#include "rpc/session.hpp"
#include "util/fd.hpp"
#include "util/utf8.hpp"

namespace {

using fuzz::check;
using fuzz::Peer;

void check_failure(const rpc::Failure& failure) {
  const int code = rpc::exit_code(failure.code);
  check(code >= 1 && code <= 6);
  check(util::utf8_valid(failure.code) && util::utf8_valid(failure.message));
  check(!failure.hint || util::utf8_valid(*failure.hint));
}

void play(const Peer& peer, std::string_view bytes) {
  auto session =
      rpc::Session::connect(peer.path(), {std::chrono::seconds(1), std::chrono::seconds(60)});
  check(session.has_value());
  const util::Fd app = peer.answer(bytes);
  const auto hello = session->hello();
  if (!hello) return check_failure(hello.error());
  check(hello->protocol == 1 && util::utf8_valid(hello->app_version));
  const auto result = session->request("search", {{"query", "x"}});
  if (!result) return check_failure(result.error());
  check(json::valid_json(result->view()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Peer peer;
  const int free_descriptor = peer.lowest_free_descriptor();
  play(peer, {reinterpret_cast<const char*>(data), size});
  check(peer.lowest_free_descriptor() == free_descriptor);
  return 0;
}
