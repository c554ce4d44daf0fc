#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "json/tape.hpp"
#include "json/unescape.hpp"

namespace text {

// Takes a rendering's text in order, a piece at a time.
using Sink = std::function<void(std::string_view piece)>;

// The text of a rendering as it is built, handed to a sink in whole lines once about
// piece_size bytes have gathered, so a long rendering is never held whole. What the sink gets
// is made visible: note text must not drive the terminal.
class Rendering {
 public:
  static constexpr std::size_t piece_size = std::size_t{64} << 10;

  explicit Rendering(const Sink& sink);
  Rendering(const Rendering&) = delete;
  Rendering& operator=(const Rendering&) = delete;

  // Inlined, so that text of a size known when built is copied without a call.
  Rendering& operator+=(std::string_view text) {
    std::copy(text.begin(), text.end(), room(text.size()));
    m_size += text.size();
    return *this;
  }
  Rendering& operator+=(char c) {
    *room(1) = c;
    ++m_size;
    return *this;
  }
  // A number in decimal.
  void number(std::uint64_t value);
  // `count` spaces.
  void spaces(std::size_t count);
  // The unescaped text of `string`, when it is a string; else nothing. Inlined: it runs for
  // every member shown.
  void append(json::Value string) {
    const auto [body, escaped] = string.body();
    char* const free = room(body.size());
    // Unescaped straight into the piece: the text never grows, so the body's size is room enough.
    char* const end =
        escaped ? json::unescape(body, free) : std::copy(body.begin(), body.end(), free);
    m_size += static_cast<std::size_t>(end - free);
  }

  // How many bytes the piece being built holds, and what it holds since `start`, such a size.
  std::size_t size() const { return m_size; }
  std::string_view since(std::size_t start) const { return {m_data.get() + start, m_size - start}; }
  // Ends a line, and hands the piece on when it is full.
  void end_line() {
    *this += '\n';
    if (m_size >= piece_size) hand_on();
  }
  // Hands on what is left. Nothing reaches the sink when nothing was rendered.
  void finish();

 private:
  // The free space at the end of the piece, room for at least `count` bytes.
  char* room(std::size_t count) {
    if (count > m_capacity - m_size) grow(count);
    return m_data.get() + m_size;
  }
  void grow(std::size_t count);
  void hand_on();

  const Sink& m_sink;
  std::unique_ptr<char[]> m_data;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

}  // namespace text
