#include "revert.hpp"

#include <algorithm>

#include "clock.hpp"
#include "markup.hpp"
#include "outline.hpp"
#include "util/try.hpp"
#include "writes.hpp"

namespace standin {
namespace {

using nlohmann::json;

// The session's changes to one bullet: the first says what it was before the session,
// the last what the session left it as.
struct Touched {
  std::string id;
  const Change* first = nullptr;
  const Change* last = nullptr;
};

std::vector<Touched> touched(const WriteSession& session) {
  std::vector<Touched> out;
  for (const Change& c : session.changes) {
    auto it = std::find_if(out.begin(), out.end(), [&](const Touched& t) { return t.id == c.id; });
    if (it == out.end()) {
      out.push_back({c.id, &c, &c});
    } else {
      it->last = &c;
    }
  }
  std::reverse(out.begin(), out.end());
  return out;
}

bool has_users_below(const Block& block) {
  return std::any_of(block.children.begin(), block.children.end(),
                     [](const Block& child) { return !agents(child) || has_users_below(child); });
}

// Why a bullet can't be taken back, or empty when it can.
std::string obstacle(const Notebook& notebook, const Touched& t) {
  if (t.first->kind == Change::Kind::deleted || t.last->kind == Change::Kind::deleted)
    return "deleted in the session; revert doesn't bring deleted bullets back";
  const auto row = row_by_id(notebook, t.id);
  if (!row) return "already gone";
  if (!agents(*row->block)) return "the user has edited it since";
  if (row->block->updated_at != t.last->updated) return "changed after this session";
  if (t.first->kind == Change::Kind::added && has_users_below(*row->block))
    return "the user added bullets under it";
  return "";
}

std::expected<std::vector<Touched>, Error> chosen(const Notebook& notebook,
                                                  const WriteSession& session,
                                                  const std::vector<std::string>& targets,
                                                  json& skipped) {
  std::vector<Touched> all = touched(session);
  if (targets.empty()) return all;
  std::vector<Touched> out;
  for (const std::string& target : targets) {
    const std::string wanted = lower(target);
    std::vector<const Touched*> matches;
    for (const Touched& t : all)
      if (wanted.size() >= 6 && t.id.starts_with(wanted)) matches.push_back(&t);
    if (matches.size() > 1) {
      std::vector<Target> present;
      std::vector<Meaning> gone;
      for (const Touched* t : matches) {
        if (const auto row = row_by_id(notebook, t->id))
          present.push_back({row->page, row->block});
        else
          gone.push_back({ref_of(t->id), ""});
      }
      std::vector<Meaning> named = meanings(notebook, present);
      named.insert(named.end(), gone.begin(), gone.end());
      return std::unexpected(ambiguous_ref(target, named));
    }
    if (matches.size() == 1) {
      if (std::none_of(out.begin(), out.end(),
                       [&](const Touched& t) { return t.id == matches[0]->id; }))
        out.push_back(*matches[0]);
      continue;
    }
    OLVEK_TRY(row, resolve_block(notebook, target));
    skipped.push_back(
        {{"ref", ref_of(row.block->id)}, {"reason", "not written in session " + session.id}});
  }
  return out;
}

}  // namespace

std::expected<Reverted, Error> revert(Notebook& notebook, const Params& params) {
  OLVEK_TRY(targets, params.texts("targets"));
  OLVEK_TRY(session_id, params.optional_text("session"));
  OLVEK_TRY(dry_run, params.flag("dryRun"));
  OLVEK_TRY(ids, params.flag("ids"));

  // The user's bullets are refused whatever is sent, in a session or not. (A bullet the
  // user has only edited since is the agent's still, and is skipped with a reason.)
  for (const std::string& target : targets) {
    const auto row = resolve_block(notebook, target);
    if (row && row->block->by != "agent")
      return std::unexpected(not_agent_block(ref_of(row->block->id), Refused::revert));
  }
  Reverted out;
  out.whole = targets.empty();
  out.dry_run = dry_run;
  out.session = session_id ? notebook.sessions.find(*session_id) : notebook.sessions.latest();
  if (session_id && !out.session) {
    return std::unexpected(unknown_session(*session_id));
  }
  json removed = json::array(), restored = json::array(), skipped = json::array();
  if (out.session) {
    OLVEK_TRY(picked, chosen(notebook, *out.session, targets, skipped));
    for (const Touched& t : picked) {
      const std::string why = obstacle(notebook, t);
      if (!why.empty()) {
        json entry = {{"ref", ref_of(t.id)}, {"reason", why}};
        if (ids) entry["id"] = t.id;
        skipped.push_back(std::move(entry));
      } else if (t.first->kind == Change::Kind::added) {
        remove_block(notebook, t.id);
        removed.push_back(ref_of(t.id));
        out.done.push_back(t.id);
      } else {
        Block& block = place_of(notebook, t.id)->block();
        block.text = t.first->before;
        block.updated_at = now_stamp();
        restored.push_back(ref_of(t.id));
        out.done.push_back(t.id);
      }
    }
  }
  out.result = {{"removed", std::move(removed)},
                {"restored", std::move(restored)},
                {"skipped", std::move(skipped)},
                {"dryRun", dry_run}};
  out.result["session"] = out.session ? json(out.session->id) : json(nullptr);
  return out;
}

}  // namespace standin
