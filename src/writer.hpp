#pragma once

#include <string>
#include <string_view>

namespace driver {

// Where a run's output goes: standard output or error (Output), or a string. Writing never
// fails for the caller: a writer that can fail keeps what went wrong for its owner to ask.
class Writer {
 public:
  virtual ~Writer() = default;

  virtual void write(std::string_view bytes) = 0;
  // Hands on every byte held back so far.
  virtual void flush() = 0;
  // The descriptor written to, whose pipe may be lent a long result's pages; -1 for a writer
  // with none (a string), which is always given copies.
  virtual int fd() const { return -1; }
};

// A writer into a string, for code that wants the output as a value (tests, mostly).
class StringWriter final : public Writer {
 public:
  void write(std::string_view bytes) override { m_text += bytes; }
  void flush() override {}

  const std::string& text() const { return m_text; }

 private:
  std::string m_text;
};

}  // namespace driver
