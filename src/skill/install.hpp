#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rpc/failure.hpp"
#include "skill/bundle.hpp"
#include "skill/failures.hpp"
#include "skill/watch.hpp"

namespace skill {

// What installing does with one file, decided before anything is written.
enum class Step {
  Same,     // a regular file with exactly the bundle's bytes: left alone
  New,      // nothing there (or it can't be examined): written
  Replace,  // other bytes, a symbolic link or a special file: written only with force
};

// What a successful installation did.
enum class Outcome {
  Written,    // files were written, none replaced
  Replaced,   // at least one differing file was replaced
  Unchanged,  // every file already matched; nothing was touched
};

// Writes every file of `files` below the existing folder `dir`, each through a temporary file
// flushed to stable storage and one rename. Examines all destinations first and writes nothing
// when one differs (unless `force`) or is a folder; examines each again just before writing it,
// and never follows a link below `dir`. Every file written, new or replaced, has mode 0666 less
// the umask, and each new folder 0777 less it. A signal that ends the process while writing
// (files::SignalCleanup names them) removes the temporary file first. `watch` sees each moment
// of the way (tests only). Fails with usage or io_error.
[[nodiscard]] std::expected<Outcome, rpc::Failure> install(std::string_view dir,
                                                           std::span<const SkillFile> files,
                                                           bool force, const Watcher& watch = {});

// The usage failure for `skill install` without --dir; its hint names the agent tools' skills
// folders that exist below `home` (absent when there is no home folder).
rpc::Failure missing_dir(const std::optional<std::string>& home);

}  // namespace skill
