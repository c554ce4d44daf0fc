#include "peer.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "common.hpp"

namespace fuzz {

Peer::Peer() {
  std::signal(SIGPIPE, SIG_IGN);  // as the program does
  char folder[] = "/tmp/olvek-fuzz-XXXXXX";
  check(mkdtemp(folder) != nullptr);
  m_folder = folder;
  m_path = m_folder + "/s.sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
  m_listener = util::Fd(::socket(AF_UNIX, SOCK_STREAM, 0));
  check(m_listener.get() >= 0);
  check(::bind(m_listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
  check(::listen(m_listener.get(), 1) == 0);
}

Peer::~Peer() {
  ::unlink(m_path.c_str());
  ::rmdir(m_folder.c_str());
}

util::Fd Peer::answer(std::string_view bytes) const {
  util::Fd app(::accept(m_listener.get(), nullptr, nullptr));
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

int Peer::lowest_free_descriptor() const {
  const util::Fd probe(::dup(m_listener.get()));
  return probe.get();
}

}  // namespace fuzz
