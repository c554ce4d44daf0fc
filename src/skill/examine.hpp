#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "files/folder.hpp"
#include "rpc/failure.hpp"
#include "skill/install.hpp"
#include "skill/watch.hpp"

namespace skill {

// Examines `name` in `folder` (shown as `destination`) without following a link: nothing there
// is New, a regular file of other bytes, a link or a special file is Replace. Only a regular
// file of the bundle's size is opened, never a special one. Fails with the different failure
// for a folder, or io_error ("read") when the file can't be read.
std::expected<Step, rpc::Failure> examine(const files::Folder& folder, const std::string& name,
                                          const std::string& destination, std::string_view content,
                                          const Watcher& watch);

}  // namespace skill
