#pragma once

#include <filesystem>

namespace standin {

// Removes what saves cut short left beside the notes file (a stand-in killed with SIGKILL
// while writing, say): this user's regular files named as a save names its temporary file,
// ".<file name>.<process id>.<16 hex digits>", whose process is gone. Anything else, and a
// file whose process may still be writing it, stays. Does what it can and reports nothing.
void remove_stale_temporaries(const std::filesystem::path& notes);

}  // namespace standin
