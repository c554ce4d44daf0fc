#pragma once

#include <string>
#include <string_view>

namespace json {

// Writes the unescaped text of `body`, what lies between the quotation marks of a string that
// scan_json accepted, to `out`, and gives where it ends. `out` needs room for body.size()
// bytes: no escape is shorter than the text it stands for. Each unpaired surrogate escape
// becomes U+FFFD, as the scanner decodes member keys.
char* unescape(std::string_view body, char* out);

// Appends the unescaped text of `body`, as unescape() writes it, to `out`.
void append_unescaped(std::string_view body, std::string& out);

}  // namespace json
