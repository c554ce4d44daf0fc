#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

// What a bullet's stored text means: "todo " or "done " in front makes a task, text
// between "~~" is a secret that never leaves the app, "[[Title]]" links a page.
struct Shown {
  std::string text;  // without the task word, secrets replaced by "•••"
  std::string task;  // "todo", "done" or empty
  bool masked = false;
};

Shown shown(std::string_view stored);

// The titles linked by "[[...]]" in a stored text, in order.
std::vector<std::string> linked_titles(std::string_view stored);

// ASCII lower case; other bytes unchanged, so UTF-8 stays intact.
std::string lower(std::string_view text);

// The lower-cased words of a text: runs of letters, digits and non-ASCII characters.
std::vector<std::string> words(std::string_view text);

// True when `text` mentions `title` as whole words, ignoring ASCII case.
bool mentions(std::string_view text, std::string_view title);

// The number of characters (code points) of UTF-8 text.
std::size_t char_count(std::string_view text);

}  // namespace standin
