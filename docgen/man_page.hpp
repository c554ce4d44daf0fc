#pragma once

#include <string>
#include <string_view>

#include "docgen/grammar.hpp"

namespace docgen {

// The manual page olvek(1) in mdoc, dated `date` (YYYY-MM-DD). Every command's and flag's
// text is the tool's own help; the rest is the table and the socket rules.
std::string man_page(const Grammar& grammar, std::string_view date);

// olvek-dev(1): the page of olvek's second name, which reads olvek(1) in; `man` looks a page up
// by the name typed and finds only a file of that name.
std::string dev_page();

}  // namespace docgen
