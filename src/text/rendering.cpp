#include "text/rendering.hpp"

#include <utility>

#include "text/visible.hpp"

namespace text {

Rendering::Rendering(const Sink& sink) : m_sink(sink) {
  // A full piece plus the line that overfills it, most of the time.
  m_piece.reserve(piece_size + piece_size / 4);
}

void Rendering::end_line() {
  m_piece += '\n';
  if (m_piece.size() >= piece_size) hand_on();
}

void Rendering::finish() {
  if (!m_piece.empty()) hand_on();
}

void Rendering::hand_on() {
  // A piece ends where a line does, so what makes it visible never looks past its end.
  m_piece = visible(std::move(m_piece));
  m_sink(m_piece);
  m_piece.clear();
}

}  // namespace text
