#pragma once

#include <string>
#include <string_view>

namespace docgen {

// Text for a roff text line: backslashes, dashes and quotes escaped so that every character
// shows as itself, and a leading dot or apostrophe kept from reading as a request.
std::string roff_text(std::string_view text);

// Text for a macro argument, quoted when it holds a space.
std::string roff_argument(std::string_view text);

// A paragraph in fill mode: its words on lines of at most 72 bytes where they fit, a line
// break after each sentence.
std::string roff_fill(std::string_view paragraph);

// Lines shown exactly as written, in a literal display at the text's own indent: the help texts
// are laid out for 80 columns, and a further indent would push them past it.
std::string roff_literal(std::string_view lines);

}  // namespace docgen
