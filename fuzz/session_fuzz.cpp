// Plays arbitrary bytes as everything the app sends on one connection (its answer to the
// greeting, then to the command), and checks that the session ends with a result or a Failure,
// never a crash, a hang or a descriptor left open.
//
// The peer is a socket listening in a temporary folder, served in this process without threads:
// the session's connection waits in the listen queue, the peer accepts it, writes all its bytes
// and shuts down its sending side before the session reads. So every read finds its bytes or the
// end of the stream, the time-out is never reached, and each input plays the same way each time.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "rpc/failure.hpp"
#include "rpc/fd.hpp"
#include "rpc/reply.hpp"
#include "rpc/session.hpp"
#include "rpc/utf8.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// The listening peer, made once per process and removed at its end.
class Peer {
 public:
  Peer() {
    char folder[] = "/tmp/olvek-fuzz-XXXXXX";
    check(mkdtemp(folder) != nullptr);
    m_folder = folder;
    m_path = m_folder + "/s.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    m_listener = rpc::Fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    check(m_listener.get() >= 0);
    check(::bind(m_listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
          0);
    check(::listen(m_listener.get(), 1) == 0);
  }
  ~Peer() {
    ::unlink(m_path.c_str());
    ::rmdir(m_folder.c_str());
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  const std::string& path() const { return m_path; }

  // Accepts the waiting connection and sends `bytes` on it, as many as the socket takes without
  // waiting, then the end of the stream. What the session writes is left unread.
  rpc::Fd answer(std::string_view bytes) const {
    rpc::Fd app(::accept(m_listener.get(), nullptr, nullptr));
    check(app.get() >= 0);
    check(::fcntl(app.get(), F_SETFL, O_NONBLOCK) == 0);
    while (!bytes.empty()) {
      const ssize_t sent = ::send(app.get(), bytes.data(), bytes.size(), 0);
      if (sent <= 0) break;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    check(::shutdown(app.get(), SHUT_WR) == 0);
    return app;
  }

  // The lowest free descriptor: the same after a run as before it, unless the run leaked one.
  int lowest_free_descriptor() const {
    const rpc::Fd probe(::dup(m_listener.get()));
    return probe.get();
  }

 private:
  std::string m_folder;
  std::string m_path;
  rpc::Fd m_listener;
};

void check_failure(const rpc::Failure& failure) {
  const int code = rpc::exit_code(failure.code);
  check(code >= 1 && code <= 6);
  check(rpc::utf8_valid(failure.code) && rpc::utf8_valid(failure.message));
  check(!failure.hint || rpc::utf8_valid(*failure.hint));
}

void play(const Peer& peer, std::string_view bytes) {
  auto session =
      rpc::Session::connect(peer.path(), {std::chrono::seconds(1), std::chrono::seconds(60)});
  check(session.has_value());
  const rpc::Fd app = peer.answer(bytes);
  const auto hello = session->hello();
  if (!hello) return check_failure(hello.error());
  check(hello->protocol == 1 && rpc::utf8_valid(hello->app_version));
  const auto result = session->request("search", {{"query", "x"}});
  if (!result) return check_failure(result.error());
  check(rpc::valid_json(*result));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::signal(SIGPIPE, SIG_IGN);  // as the program does
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Peer peer;
  const int free_descriptor = peer.lowest_free_descriptor();
  play(peer, {reinterpret_cast<const char*>(data), size});
  check(peer.lowest_free_descriptor() == free_descriptor);
  return 0;
}
