#include "sessions.hpp"

#include "clock.hpp"

namespace standin {
namespace {

constexpr std::chrono::minutes session_gap{10};

}  // namespace

Sessions::Sessions(std::vector<WriteSession> earlier) : m_sessions(std::move(earlier)) {
  for (WriteSession& s : m_sessions) s.closed = true;
}

WriteSession& Sessions::for_write() {
  const auto now = std::chrono::steady_clock::now();
  if (m_sessions.empty() || m_sessions.back().closed ||
      now - m_sessions.back().last >= session_gap) {
    std::string id = new_session_id();
    while (find(id)) id = new_session_id();
    m_sessions.push_back({std::move(id), now, {}, false});
  }
  m_sessions.back().last = now;
  return m_sessions.back();
}

WriteSession* Sessions::find(std::string_view id) {
  for (WriteSession& s : m_sessions)
    if (s.id == id) return &s;
  return nullptr;
}

WriteSession* Sessions::latest() { return m_sessions.empty() ? nullptr : &m_sessions.back(); }

}  // namespace standin
