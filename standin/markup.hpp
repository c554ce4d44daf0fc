#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

// What a bullet's stored text means: "todo " or "done " in front makes a task, text between
// two runs of tildes on one line ("~~...~~" or "~...~") is a secret that never leaves the
// app, "[[Title]]" links a page.
struct Shown {
  std::string text;  // as stored, the task word too, with secrets replaced by "•••"
  std::string task;  // "todo", "done" or empty
  bool masked = false;
};

Shown shown(std::string_view stored);

// "todo" or "done" when the stored text makes a task, otherwise empty.
std::string_view task_of(std::string_view stored);

// The titles a stored text links to: each "[[...]]" in order, then "todo" or "done" for a
// task, which counts as a link to the page of that name whether or not the page exists.
std::vector<std::string> linked_titles(std::string_view stored);

// True for "todo" and "done" in any ASCII case: the pages every task links to.
bool names_task_page(std::string_view title);

// ASCII lower case; other bytes unchanged, so UTF-8 stays intact.
std::string lower(std::string_view text);

// The lower-cased words of a text: runs of letters, digits and non-ASCII characters.
std::vector<std::string> words(std::string_view text);

// True when `text` mentions `title` as whole words, ignoring ASCII case.
bool mentions(std::string_view text, std::string_view title);

// The number of characters (code points) of UTF-8 text.
std::size_t char_count(std::string_view text);

}  // namespace standin
