#include "text/rendering.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "text/visible.hpp"

namespace text {

Rendering::Rendering(const Sink& sink) : m_sink(sink) {
  // A full piece plus the line that overfills it, most of the time.
  grow(piece_size + piece_size / 4);
}

void Rendering::number(std::uint64_t value) {
  char* const free = room(std::numeric_limits<std::uint64_t>::digits10 + 1);
  m_size +=
      static_cast<std::size_t>(std::to_chars(free, m_data.get() + m_capacity, value).ptr - free);
}

void Rendering::spaces(std::size_t count) {
  std::fill_n(room(count), count, ' ');
  m_size += count;
}

void Rendering::grow(std::size_t count) {
  const std::size_t capacity = std::max(m_size + count, 2 * m_capacity);
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(m_data.get(), m_size, data.get());
  m_data = std::move(data);
  m_capacity = capacity;
}

void Rendering::finish() {
  if (m_size > 0) hand_on();
}

void Rendering::hand_on() {
  // A piece ends where a line does, so what makes it visible never looks past its end.
  const std::string_view piece = since(0);
  if (is_visible(piece)) {
    m_sink(piece);
  } else {
    m_sink(visible(std::string(piece)));
  }
  m_size = 0;
}

}  // namespace text
