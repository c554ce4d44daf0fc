#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "error.hpp"
#include "notebook.hpp"
#include "params.hpp"

namespace standin {

// What `revert` did to the notebook, and which bullets of the session it took back.
struct Reverted {
  nlohmann::json result;
  WriteSession* session = nullptr;  // null when there was none
  std::vector<std::string> done;    // ids removed or restored
  bool whole = false;               // no targets: the session as a whole
  bool dry_run = false;
};

// `revert`: takes back a session's writes (the latest, or `session`), newest first:
// added bullets are removed, changed ones get their earlier text back; bullets the user
// has edited, changed later or that are gone are `skipped` with a reason. With `targets`,
// only those bullets. Changes `notebook` even with `dryRun` (the caller then drops it),
// but not its sessions. Fails with invalid params for an unknown session, not_agent_block
// for a target the user wrote, or a lookup error for a target.
[[nodiscard]] std::expected<Reverted, Error> revert(Notebook& notebook, const Params& params);

}  // namespace standin
