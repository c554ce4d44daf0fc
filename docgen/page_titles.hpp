#pragma once

#include <string>
#include <string_view>

namespace docgen {

// What the completions run to offer page titles, in the tools every Mac has: sh and awk.

// An awk program (for LC_ALL=C, so that it works on bytes in any awk) that reads one JSON result
// and prints the titles of its pages (`pages[].title`) or hits (`hits[].page.title`), one a
// line, every escape decoded to UTF-8. A title holding a control character is left out, and a
// document that isn't whole JSON gives nothing. With the variable quote set to 1, each line is
// the title, a tab and the title with a backslash before each character bash would read as
// more than itself. It holds no single quote, so a shell can quote it whole.
std::string_view titles_awk();

// A sh script that runs its arguments after the first with stdin and stderr turned away, and
// ends them after the first argument's seconds (0.3 in the completions): an app that is stuck or
// gone costs a Tab no more, however long the tool would wait. It holds no single quote or
// backslash.
std::string_view bounded_run_sh();

// `text` as it is, for a shell whose function holds the scripts between single quotes, which
// they can be, holding none.
std::string as_written(std::string_view text);

// A shell's function that offers page titles, `function`, with the bounded run put in for
// @BOUNDED@ and the awk program for @AWK@, each as `quote` writes it for that shell.
std::string with_title_scripts(std::string_view function, std::string (*quote)(std::string_view));

}  // namespace docgen
