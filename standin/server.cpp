#include "server.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "client.hpp"
#include "nonblocking.hpp"
#include "signals.hpp"

namespace standin {
namespace {

class Server {
 public:
  Server(const Listener& listener, App& app, std::chrono::seconds idle, std::size_t budget)
      : m_listener(listener), m_app(app), m_idle(idle), m_budget(budget) {}

  void run() {
    while (!quit_requested()) {
      std::vector<pollfd> watched = watch_list();
      ::poll(watched.data(), static_cast<nfds_t>(watched.size()), poll_timeout());
      drain_signals();
      if (take_stop_request()) m_app.stop_agent();
      if (quit_requested()) return;
      const auto now = Clock::now();
      if (watched[1].revents != 0) accept_all(now);
      serve_clients(watched, now);
      keep_within_budget();
    }
  }

 private:
  // The signal pipe, the listener (left out while accepting pauses), then each client.
  std::vector<pollfd> watch_list() const {
    std::vector<pollfd> out;
    out.push_back({signal_fd(), POLLIN, 0});
    out.push_back({Clock::now() < m_accept_resumes ? -1 : m_listener.fd(), POLLIN, 0});
    for (const Client& c : m_clients) out.push_back({c.fd(), c.events(), 0});
    return out;
  }

  // Milliseconds to the nearest deadline; none when a line already waits for its answer.
  int poll_timeout() const {
    auto next = Clock::time_point::max();
    if (m_accept_resumes > Clock::now()) next = m_accept_resumes;
    for (const Client& c : m_clients) {
      if (c.line_waiting()) return 0;
      next = std::min(next, c.deadline());
    }
    if (next == Clock::time_point::max()) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, 60'000));
  }

  void accept_all(Clock::time_point now) {
    while (true) {
      util::Fd client(::accept(m_listener.fd(), nullptr, nullptr));
      if (!client) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
          m_accept_resumes = now + accept_pause;
        return;
      }
      // With access off, connections are closed unanswered, as the app does.
      if (!m_app.access_on() || !set_nonblocking_cloexec(client.get())) continue;
      m_clients.emplace_back(std::move(client), now + m_idle);
    }
  }

  // `watched` holds the clients as they were before accepting, in the same order.
  void serve_clients(const std::vector<pollfd>& watched, Clock::time_point now) {
    const std::size_t polled = watched.size() - 2;
    std::vector<Client> kept;
    kept.reserve(m_clients.size());
    for (std::size_t i = 0; i < m_clients.size(); ++i) {
      Client& c = m_clients[i];
      const short revents = i < polled ? watched[i + 2].revents : 0;
      bool alive = true;
      // A hang-up while a reply is unsent shows as a failing send, never as a read.
      if (revents != 0) alive = c.events() == POLLOUT ? c.send(now + m_idle) : c.receive();
      if (alive && c.line_waiting() && m_app.access_on()) {
        c.answer(m_app, now + m_idle);
        alive = c.send(now + m_idle);
      }
      if (!m_app.access_on()) c.stop_reading();
      if (alive && !c.finished() && now < c.deadline()) kept.push_back(std::move(c));
    }
    m_clients = std::move(kept);
  }

  // Refuses the client holding the most unanswered bytes, then the next, until all together
  // are within the budget: the greedy client pays, not whoever happened to send last.
  void keep_within_budget() {
    std::size_t held = 0;
    for (const Client& c : m_clients) held += c.buffered();
    while (held > m_budget) {
      Client& largest = *std::max_element(
          m_clients.begin(), m_clients.end(),
          [](const Client& a, const Client& b) { return a.buffered() < b.buffered(); });
      held -= largest.buffered();
      largest.refuse(overloaded());
    }
  }

  const Listener& m_listener;
  App& m_app;
  std::chrono::seconds m_idle;
  std::size_t m_budget;
  std::vector<Client> m_clients;
  Clock::time_point m_accept_resumes{};
};

}  // namespace

void serve(const Listener& listener, App& app, std::chrono::seconds idle, std::size_t budget) {
  Server(listener, app, idle, budget).run();
}

}  // namespace standin
