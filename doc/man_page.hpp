#pragma once

#include <string>
#include <string_view>

#include "doc/grammar.hpp"

namespace doc {

// The manual page olvek(1) in mdoc, dated `date` (YYYY-MM-DD). Every command's and flag's
// text is the tool's own help; the rest is the table and the socket rules.
std::string man_page(const Grammar& grammar, std::string_view date);

}  // namespace doc
