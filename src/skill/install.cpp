#include "skill/install.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "files/folder.hpp"
#include "files/signal_cleanup.hpp"
#include "files/temporary.hpp"
#include "skill/examine.hpp"
#include "util/path.hpp"
#include "util/try.hpp"
#include "util/utf8.hpp"

namespace skill {
namespace {

// The agent tools' skills folders, relative to the home folder, in the order they are suggested.
constexpr std::array<std::string_view, 6> skills_folders{
    ".claude/skills", ".codex/skills",  ".agents/skills",
    ".cursor/skills", ".gemini/skills", ".copilot/skills",
};

// A file moved into place only where nothing stands may meet something that keeps turning up
// and going again; after this many looks it is given up on.
constexpr int placing_attempts = 3;

struct Planned {
  std::string_view relative;
  std::string destination;
  std::string_view content;
  Step step;
};

// The folder holding `relative`'s file, as shown in messages: `dir` itself for a top-level file.
std::string parent_of(std::string_view dir, std::string_view relative) {
  const std::size_t slash = relative.rfind('/');
  return slash == std::string_view::npos ? std::string(dir)
                                         : util::join_path(dir, relative.substr(0, slash));
}

std::string file_name(std::string_view relative) {
  return std::string(relative.substr(relative.rfind('/') + 1));
}

bool is_folder(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Examines `name` in `folder` as `examine` does, but a Replace without force is the
// different failure: differing bytes are replaced only when asked to.
std::expected<Step, rpc::Failure> examine_allowed(const files::Folder& folder,
                                                  const std::string& name,
                                                  const std::string& destination,
                                                  std::string_view content, bool force,
                                                  const Watcher& watch) {
  auto found = examine(folder, name, destination, content, watch);
  if (found && *found == Step::Replace && !force) return std::unexpected(different(destination));
  return found;
}

// Opens the folder holding `relative`'s file, from `root` one component at a time and never
// through a link, so that a link planted on the way can't send the file outside the skills
// folder. With `create`, a missing folder is made and the folder that gained it flushed;
// without, a folder that can't be examined gives nothing (the file is then New).
std::expected<std::optional<files::Folder>, rpc::Failure> open_parent(const files::Folder& root,
                                                                      std::string_view dir,
                                                                      std::string_view relative,
                                                                      bool create,
                                                                      const Watcher& watch) {
  const std::string parent = parent_of(dir, relative);
  auto at = root.open_child(".");
  std::string at_path(dir);
  for (std::size_t start = 0, slash = relative.find('/'); at && slash != std::string_view::npos;
       start = slash + 1, slash = relative.find('/', start)) {
    const std::string name(relative.substr(start, slash - start));
    const std::string path = util::join_path(dir, relative.substr(0, slash));
    auto child = at->open_child(name);
    if (!child && child.error() == ENOENT && create) {
      const int made = at->make_child(name);
      if (made == 0) {
        if (const int error = at->flush()) return std::unexpected(io("create", parent, error));
        notify(watch, Moment::FolderFlushed, at_path);
      } else if (made != EEXIST) {
        return std::unexpected(io("create", parent, made));
      }
      child = at->open_child(name);
    }
    if (!child && (child.error() == ELOOP || child.error() == ENOTDIR)) {
      return std::unexpected(not_a_folder(path));
    }
    at = std::move(child);
    at_path = path;
  }
  if (at) return std::optional(std::move(*at));
  if (!create) return std::nullopt;
  return std::unexpected(io("create", parent, at.error()));
}

std::expected<std::vector<Planned>, rpc::Failure> check(const files::Folder& root,
                                                        std::string_view dir,
                                                        std::span<const SkillFile> files,
                                                        bool force, const Watcher& watch) {
  std::vector<Planned> plan;
  for (const SkillFile& file : files) {
    std::string destination = util::join_path(dir, file.path);
    OLVEK_TRY(parent, open_parent(root, dir, file.path, false, watch));
    Step step = Step::New;
    if (parent) {
      OLVEK_TRY(found, examine_allowed(*parent, file_name(file.path), destination, file.text, force,
                                       watch));
      step = found;
    }
    plan.push_back({file.path, std::move(destination), file.text, step});
  }
  return plan;
}

// Flushes the temporary file and renames it onto the destination; onto a New one only where
// still nothing stands. What turned up there since is examined as in the check: the same bytes
// are left, others need force.
std::expected<Step, rpc::Failure> put_in_place(files::Temporary& temporary,
                                               const files::Folder& folder, const Planned& entry,
                                               Step found, bool force, const std::string& parent,
                                               const Watcher& watch) {
  const std::string name = file_name(entry.relative);
  for (int attempt = 0;; ++attempt) {
    if (const int error = temporary.flush()) {
      return std::unexpected(io("write", entry.destination, error));
    }
    notify(watch, Moment::FileFlushed, entry.destination);
    const int error = found == Step::New ? temporary.place_new(name) : temporary.replace(name);
    if (error == 0) break;
    if (error != EEXIST || found != Step::New || attempt + 1 == placing_attempts) {
      return std::unexpected(io("write", entry.destination, error));
    }
    OLVEK_TRY(again, examine_allowed(folder, name, entry.destination, entry.content, force, watch));
    if (again == Step::Same) return Step::Same;
    found = again;
  }
  notify(watch, Moment::Placed, entry.destination);
  if (const int error = folder.flush()) {
    return std::unexpected(io("write", entry.destination, error));
  }
  notify(watch, Moment::FolderFlushed, parent);
  return found;
}

// Writes one planned file, examining its destination again first; gives what was done, which
// is Same when the bundle's bytes have turned up there since the check. A signal meanwhile
// takes the temporary file with it, through `cleanup`.
std::expected<Step, rpc::Failure> write_file(const files::Folder& root, std::string_view dir,
                                             const Planned& entry, bool force,
                                             files::SignalCleanup& cleanup, const Watcher& watch) {
  notify(watch, Moment::BeforeFile, entry.destination);
  OLVEK_TRY(parent, open_parent(root, dir, entry.relative, true, watch));
  const files::Folder& folder = *parent;
  const std::string name = file_name(entry.relative);
  OLVEK_TRY(found, examine_allowed(folder, name, entry.destination, entry.content, force, watch));
  if (found == Step::Same) return Step::Same;

  // Whatever stood there, replaced or not, the user's umask alone decides who may read and
  // write the new file: no mode of an old one (setuid, say) carries over.
  auto temporary = files::Temporary::create(folder, files::temporary_names(name), 0666, &cleanup);
  if (!temporary) return std::unexpected(io("write", entry.destination, temporary.error()));
  if (const int error = temporary->write(entry.content)) {
    return std::unexpected(io("write", entry.destination, error));
  }
  return put_in_place(*temporary, folder, entry, found, force, parent_of(dir, entry.relative),
                      watch);
}

}  // namespace

std::expected<Outcome, rpc::Failure> install(std::string_view dir, std::span<const SkillFile> files,
                                             bool force, const Watcher& watch) {
  const std::string typed(dir);
  if (!is_folder(typed)) return std::unexpected(no_folder(dir));
  // Opened once: everything below is reached through this descriptor.
  auto root = files::Folder::open(typed);
  if (!root) return std::unexpected(io("read", dir, root.error()));
  OLVEK_TRY(plan, check(*root, dir, files, force, watch));

  if (std::ranges::all_of(plan, [](const Planned& entry) { return entry.step == Step::Same; })) {
    return Outcome::Unchanged;
  }

  // Only the write phase makes temporary files, so only it handles the signals.
  files::SignalCleanup cleanup;
  bool written = false;
  bool replaced = false;
  for (const Planned& entry : plan) {
    if (entry.step == Step::Same) continue;
    OLVEK_TRY(done, write_file(*root, dir, entry, force, cleanup, watch));
    written = written || done != Step::Same;
    replaced = replaced || done == Step::Replace;
  }
  if (!written) return Outcome::Unchanged;
  return replaced ? Outcome::Replaced : Outcome::Written;
}

rpc::Failure missing_dir(const std::optional<std::string>& home) {
  constexpr std::string_view message = "\"olvek skill install\" needs --dir <skills folder>.";
  std::vector<std::string> found;
  for (const std::string_view folder : skills_folders) {
    if (!home) break;
    const std::string path = util::join_path(*home, folder);
    if (is_folder(path)) found.push_back(util::utf8_lossy(path));
  }
  if (found.empty()) {
    return {"usage", std::string(message),
            "Give the skills folder your agent tool reads, e.g. olvek skill install --dir "
            "~/.claude/skills"};
  }
  std::string listed;
  for (const std::string& path : found) listed += (listed.empty() ? "" : ", ") + path;
  return {"usage", std::string(message),
          "Skills folders found: " + listed + ". Run: olvek skill install --dir " + found.front()};
}

}  // namespace skill
