#pragma once

#include <string>
#include <string_view>
#include <vector>

// The example command lines that the help texts and the skills show, taken out of them the
// way a reader copies them.
namespace examples {

using Words = std::vector<std::string>;

// Splits shell text into the word lists of its simple commands, as a POSIX shell would for
// the quoting the texts use: single and double quotes, backslashes, and |, ;, & and line
// breaks between commands. A redirection and its target are dropped, and so is the body of
// a here-document (<<WORD or <<'WORD' up to the WORD line); a <placeholder> is a word.
std::vector<Words> shell_commands(std::string_view text);

// The shell text of a skill: every line of a fenced block (with the body of a here-document
// it opens, up to its end word, as one text), and every code span elsewhere.
std::vector<std::string> code_texts(std::string_view markdown);

// A placeholder in the command's place, as in "olvek <command> --help", stands for each
// command; any other command line stands for itself.
std::vector<Words> instances(const Words& command);

// One example line and the text it was taken from.
struct Example {
  std::string line;
  std::string source;
};

// The example lines of the help texts: each line of the short usage, the general help and
// every command's help that starts with "olvek " or holds "| olvek ", cut at the first run of
// two or more spaces, where its description starts. A command's help opens with its
// synopsis, which is grammar rather than an example when it shows a <placeholder> or an
// [optional part].
std::vector<Example> help_examples();

// The shell texts of the skill bundle's files that run olvek.
std::vector<Example> skill_examples();

}  // namespace examples
