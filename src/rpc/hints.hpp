#pragma once

#include <string_view>

namespace rpc {

// For every failure to reach the app: a retry won't help, the user must act.
inline constexpr std::string_view access_hint =
    "Open Olvek, and turn on Automation \u2192 Allow Automation in the menu bar. If an agent was "
    "stopped, the user switched access off \u2014 don't retry; tell the user.";

// For a time-out: one retry may help.
inline constexpr std::string_view busy_hint =
    "Olvek may be busy. Try again once; if it keeps happening, tell the user.";

}  // namespace rpc
