#pragma once

#include <vector>

#include "args/parse.hpp"
#include "util/member.hpp"

namespace args {

// The members of the command's request params: the positional part and one key per flag given,
// nothing for a flag not given, sorted by key. They view `invocation`, which must outlive them.
// Cannot fail.
std::vector<util::Member> params(const Invocation& invocation);

}  // namespace args
