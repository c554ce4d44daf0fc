#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "error.hpp"
#include "notebook.hpp"
#include "params.hpp"
#include "sessions.hpp"

namespace standin {

// A write's reply (without `session`) and the changes it made.
struct Written {
  nlohmann::json result;
  std::vector<Change> changes;
};

// `append`: a new agent bullet at the end of today's journal (created when missing), of
// `page`, or under the bullet `under`. Never creates any other page. Fails with
// page_not_found, block_not_found, ambiguous_ref, or invalid params for an empty text.
[[nodiscard]] std::expected<Written, Error> append(Notebook& notebook, const Params& params);

// `set`: new text for an agent's bullet the user hasn't edited. Fails with
// not_agent_block, changed_since_read (when `ifUpdated` is not its updatedAt), or a lookup error.
[[nodiscard]] std::expected<Written, Error> set(Notebook& notebook, const Params& params);

// `delete`: removes an agent's bullet and the agent's bullets below it; the user's
// bullets below move up into its place (`keptUserBullets`). Fails with not_agent_block.
[[nodiscard]] std::expected<Written, Error> remove(Notebook& notebook, const Params& params);

// Removes a bullet as `delete` does, returning the ids deleted and the ids kept.
struct Removal {
  std::vector<std::string> deleted;
  std::vector<std::string> kept;
};
Removal remove_block(Notebook& notebook, const std::string& id);

}  // namespace standin
