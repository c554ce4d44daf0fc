#include "sessions.hpp"

#include "clock.hpp"

namespace standin {
namespace {

constexpr std::chrono::minutes session_gap{10};

}  // namespace

WriteSession& Sessions::for_write() {
  const auto now = std::chrono::steady_clock::now();
  if (m_sessions.empty() || m_sessions.back().closed ||
      now - m_sessions.back().last >= session_gap) {
    m_sessions.push_back({new_session_id(), now, {}, false});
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
