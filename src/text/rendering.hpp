#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

  Rendering& operator+=(std::string_view text) {
    m_piece += text;
    return *this;
  }
  Rendering& operator+=(char c) {
    m_piece += c;
    return *this;
  }
  // The piece being built, for appending to in place.
  std::string& piece() { return m_piece; }
  // Ends a line, and hands the piece on when it is full.
  void end_line();
  // Hands on what is left. Nothing reaches the sink when nothing was rendered.
  void finish();

 private:
  void hand_on();

  const Sink& m_sink;
  std::string m_piece;
};

}  // namespace text
