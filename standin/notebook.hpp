#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "sessions.hpp"

namespace standin {

// One bullet. `text` is stored as typed ("todo ..." makes a task, "~...~" is masked).
struct Block {
  std::string id;
  std::string text;
  std::string created_at;
  std::string updated_at;
  std::string by = "user";   // "user" or "agent"
  bool user_edited = false;  // an agent's bullet the user has since changed
  bool guest = false;
  bool collapsed = false;
  std::string embed;      // id of the embedded page, or empty
  std::string mirror_of;  // id of the mirrored bullet, or empty
  std::vector<Block> children;
};

struct Page {
  std::string id;
  std::string title;
  std::string created_at;
  bool journal = false;
  std::vector<Block> blocks;
};

// An open window of the app: which page it shows, the focused bullet and the selection.
struct Window {
  std::string name;   // "main" or "popout"
  std::string page;   // page id
  std::string focus;  // bullet id, or empty
  std::string selection;
  bool front = false;
};

struct Notebook {
  std::vector<Page> pages;
  std::vector<Window> windows;
  Sessions sessions;  // the agent's writes that `revert` can take back
};

// True when only the agent has written the bullet, so the agent may change or delete it.
bool agents(const Block& block);

// The deepest nesting of lists and objects a notes file may have: about 1000 levels of
// bullets, each a bullet object and its list of children.
inline constexpr std::size_t max_notes_nesting = 2048;

// Reads a notes file. Fails with a message naming the file and what is wrong in it, or
// that it nests deeper than max_notes_nesting.
std::expected<Notebook, std::string> load_notebook(const std::filesystem::path& path);

// Whether a bullet without children at this level of its page's outline (1 for the page's
// own bullets) would make the notes file nest deeper than loading accepts.
bool too_deep_to_load(std::size_t level);

// Writes the notebook back through a temporary file in the same folder and a rename,
// so the file is either the old one or the new one. Fails with the system's reason.
[[nodiscard]] std::expected<void, std::string> save_notebook(const Notebook& notebook,
                                                             const std::filesystem::path& path);

}  // namespace standin
