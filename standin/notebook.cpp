#include "notebook.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "files/write_durably.hpp"
#include "nesting.hpp"
#include "util/try.hpp"

namespace standin {
namespace {

using nlohmann::json;

// How the notes file names the kinds of change a session made.
constexpr std::pair<Change::Kind, std::string_view> change_kinds[] = {
    {Change::Kind::added, "added"},
    {Change::Kind::changed, "changed"},
    {Change::Kind::deleted, "deleted"},
};

std::string_view kind_name(Change::Kind kind) {
  for (const auto& [k, name] : change_kinds)
    if (k == kind) return name;
  return {};
}

struct Reader {
  std::set<std::string> ids;
  std::string problem;

  bool fail(const std::string& where, const std::string& what) {
    if (problem.empty()) problem = where + ": " + what;
    return false;
  }

  // Moved out of the parsed notes, which are read once: no copy to make, none to free.
  bool text(json& object, const char* key, std::string& into, const std::string& where,
            bool required) {
    const auto it = object.find(key);
    if (it == object.end()) return !required || fail(where, std::string(key) + " is missing");
    if (!it->is_string()) return fail(where, std::string(key) + " must be a string");
    into = std::move(it->get_ref<std::string&>());
    return true;
  }

  bool flag(const json& object, const char* key, bool& into, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return fail(where, std::string(key) + " must be true or false");
    into = it->get<bool>();
    return true;
  }

  bool id(json& object, std::string& into, const std::string& where) {
    if (!text(object, "id", into, where, true)) return false;
    if (into.size() < 8) return fail(where, "id must have at least 8 characters");
    if (!ids.insert(into).second) return fail(where, "id " + into + " is used twice");
    return true;
  }

  // `at` names the object holding the list; each bullet's place is appended to it while the
  // bullet is read, so a deep outline costs one path, not one per level.
  bool blocks(json& object, std::vector<Block>& into, std::string& at, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array()) return fail(at, std::string(key) + " must be a list");
    const std::size_t parent = at.size();
    into.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
      at.resize(parent);
      at += std::string(".") + key + "[" + std::to_string(i) + "]";
      json& item = (*it)[i];
      if (!item.is_object()) return fail(at, "a bullet must be an object");
      Block b;
      if (!id(item, b.id, at) || !text(item, "text", b.text, at, false) ||
          !text(item, "createdAt", b.created_at, at, true) ||
          !text(item, "updatedAt", b.updated_at, at, false) || !text(item, "by", b.by, at, false) ||
          !flag(item, "userEdited", b.user_edited, at) || !flag(item, "guest", b.guest, at) ||
          !flag(item, "collapsed", b.collapsed, at) || !text(item, "embed", b.embed, at, false) ||
          !text(item, "mirrorOf", b.mirror_of, at, false) ||
          !blocks(item, b.children, at, "children"))
        return false;
      if (b.by != "user" && b.by != "agent") return fail(at, "by must be \"user\" or \"agent\"");
      if (b.updated_at.empty()) b.updated_at = b.created_at;
      into.push_back(std::move(b));
    }
    at.resize(parent);
    return true;
  }

  bool pages(json& root, Notebook& into) {
    const auto it = root.find("pages");
    if (it == root.end() || !it->is_array()) return fail("notes", "pages must be a list");
    into.pages.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
      std::string at = "pages[" + std::to_string(i) + "]";
      json& item = (*it)[i];
      if (!item.is_object()) return fail(at, "a page must be an object");
      Page p;
      if (!id(item, p.id, at) || !text(item, "title", p.title, at, true) ||
          !text(item, "createdAt", p.created_at, at, true) ||
          !flag(item, "journal", p.journal, at) || !blocks(item, p.blocks, at, "blocks"))
        return false;
      into.pages.push_back(std::move(p));
    }
    return true;
  }

  bool windows(json& root, Notebook& into) {
    const auto it = root.find("windows");
    if (it == root.end()) return true;
    if (!it->is_array()) return fail("notes", "windows must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const std::string at = "windows[" + std::to_string(i) + "]";
      json& item = (*it)[i];
      if (!item.is_object()) return fail(at, "a window must be an object");
      Window w;
      if (!text(item, "window", w.name, at, true) || !text(item, "page", w.page, at, true) ||
          !text(item, "focus", w.focus, at, false) ||
          !text(item, "selection", w.selection, at, false) || !flag(item, "front", w.front, at))
        return false;
      into.windows.push_back(std::move(w));
    }
    return true;
  }

  bool change(json& item, Change& into, const std::string& at) {
    if (!item.is_object()) return fail(at, "a change must be an object");
    std::string kind;
    if (!text(item, "kind", kind, at, true) || !text(item, "id", into.id, at, true) ||
        !text(item, "before", into.before, at, false) ||
        !text(item, "updatedAt", into.updated, at, false))
      return false;
    for (const auto& [k, name] : change_kinds)
      if (name == kind) {
        into.kind = k;
        return true;
      }
    return fail(at, "kind must be \"added\", \"changed\" or \"deleted\"");
  }

  bool sessions(json& root, Notebook& into) {
    const auto it = root.find("sessions");
    if (it == root.end()) return true;
    if (!it->is_array()) return fail("notes", "sessions must be a list");
    std::vector<WriteSession> earlier;
    earlier.reserve(it->size());
    std::unordered_set<std::string> seen;
    seen.reserve(it->size());
    std::string at, change_at;  // reused: a history holds many sessions
    for (std::size_t i = 0; i < it->size(); ++i) {
      at.assign("sessions[").append(std::to_string(i)).append("]");
      json& item = (*it)[i];
      if (!item.is_object()) return fail(at, "a session must be an object");
      WriteSession s;
      if (!text(item, "id", s.id, at, true)) return false;
      if (!seen.insert(s.id).second) return fail(at, "session " + s.id + " is listed twice");
      const auto changes = item.find("changes");
      if (changes == item.end() || !changes->is_array()) return fail(at, "changes must be a list");
      s.changes.reserve(changes->size());
      for (std::size_t j = 0; j < changes->size(); ++j) {
        Change c{};
        change_at.assign(at).append(".changes[").append(std::to_string(j)).append("]");
        if (!change((*changes)[j], c, change_at)) return false;
        s.changes.push_back(std::move(c));
      }
      earlier.push_back(std::move(s));
    }
    into.sessions = Sessions(std::move(earlier));
    return true;
  }
};

json block_json(const Block& b) {
  json out = {{"id", b.id},
              {"text", b.text},
              {"createdAt", b.created_at},
              {"updatedAt", b.updated_at},
              {"by", b.by}};
  if (b.user_edited) out["userEdited"] = true;
  if (b.guest) out["guest"] = true;
  if (b.collapsed) out["collapsed"] = true;
  if (!b.embed.empty()) out["embed"] = b.embed;
  if (!b.mirror_of.empty()) out["mirrorOf"] = b.mirror_of;
  if (!b.children.empty()) {
    json children = json::array();
    for (const Block& child : b.children) children.push_back(block_json(child));
    out["children"] = std::move(children);
  }
  return out;
}

json notebook_json(const Notebook& notebook) {
  json pages = json::array();
  for (const Page& p : notebook.pages) {
    json blocks = json::array();
    for (const Block& b : p.blocks) blocks.push_back(block_json(b));
    pages.push_back({{"id", p.id},
                     {"title", p.title},
                     {"createdAt", p.created_at},
                     {"journal", p.journal},
                     {"blocks", std::move(blocks)}});
  }
  json windows = json::array();
  for (const Window& w : notebook.windows) {
    json item = {{"window", w.name}, {"page", w.page}, {"front", w.front}};
    if (!w.focus.empty()) item["focus"] = w.focus;
    if (!w.selection.empty()) item["selection"] = w.selection;
    windows.push_back(std::move(item));
  }
  json sessions = json::array();
  for (const WriteSession& s : notebook.sessions.all()) {
    json changes = json::array();
    for (const Change& c : s.changes) {
      json item = {{"kind", kind_name(c.kind)}, {"id", c.id}};
      if (c.kind == Change::Kind::changed) item["before"] = c.before;
      if (!c.updated.empty()) item["updatedAt"] = c.updated;
      changes.push_back(std::move(item));
    }
    sessions.push_back({{"id", s.id}, {"changes", std::move(changes)}});
  }
  return {{"pages", std::move(pages)},
          {"windows", std::move(windows)},
          {"sessions", std::move(sessions)}};
}

// The notes file's bytes, as saved.
std::string notes_text(const Notebook& notebook) {
  return notebook_json(notebook).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string errno_text(int error) { return std::string(std::strerror(error)); }

// The notes file's bytes: a regular file read in one piece of the size it has, anything else
// (a pipe, as `--notes <(...)` gives) read to its end.
std::expected<std::string, std::string> notes_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("can't read " + path.string() + ": " + errno_text(errno));
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return std::unexpected("can't read " + path.string() + ": " + errno_text(errno));
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    return std::unexpected("can't read " + path.string() + ": " + errno_text(errno));
  return bytes;
}

}  // namespace

bool agents(const Block& block) { return block.by == "agent" && !block.user_edited; }

std::expected<Notebook, std::string> load_notebook(const std::filesystem::path& path) {
  OLVEK_TRY(bytes, notes_bytes(path));
  if (nests_deeper(bytes, max_notes_nesting))
    return std::unexpected(path.string() + " nests deeper than " +
                           std::to_string(max_notes_nesting) +
                           " levels of lists and objects (about 1000 levels of bullets); the "
                           "stand-in reads no deeper");
  json root = json::parse(bytes, nullptr, false);
  if (root.is_discarded() || !root.is_object())
    return std::unexpected(path.string() + " is not a JSON object");
  Notebook notebook;
  Reader reader;
  if (!reader.pages(root, notebook) || !reader.windows(root, notebook) ||
      !reader.sessions(root, notebook))
    return std::unexpected(path.string() + ": " + reader.problem);
  return notebook;
}

bool too_deep_to_load(std::size_t level) {
  // The notebook object, its list of pages, a page, then per level a list and a bullet; a
  // bullet without children is saved without a list of them.
  return 3 + 2 * level > max_notes_nesting;
}

std::expected<void, std::string> save_notebook(const Notebook& notebook,
                                               const std::filesystem::path& path) {
  if (const int error = files::write_durably(path.string(), notes_text(notebook), 0600))
    return std::unexpected("can't write " + path.string() + ": " + errno_text(error));
  return {};
}

}  // namespace standin
