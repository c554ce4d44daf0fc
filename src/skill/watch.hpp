#pragma once

#include <functional>
#include <string>

namespace skill {

// The moments of an installation that a test can watch and act at.
enum class Moment {
  BeforeFile,       // the write phase is about to take on this destination
  OpenedToCompare,  // a regular file at this destination was opened to compare its bytes
  FolderFlushed,    // this folder's entries were flushed to stable storage
  FileFlushed,      // the temporary file for this destination was flushed to stable storage
  Placed,           // the temporary file was renamed onto this destination
};

// Called at each moment with the path of the destination or folder; installations outside
// the tests watch nothing.
using Watcher = std::function<void(Moment, const std::string& path)>;

// Tells `watch`, when there is one, that `moment` came for `path`.
inline void notify(const Watcher& watch, Moment moment, const std::string& path) {
  if (watch) watch(moment, path);
}

}  // namespace skill
