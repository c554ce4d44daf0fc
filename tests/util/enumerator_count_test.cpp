// The count is the compiler's, worked out while this file compiles: a wrong one fails the build.
#include "util/enumerator_count.hpp"

namespace {

enum class Three { a, b, c };
enum class AfterGap { a, b, d = 3 };
enum Plain { only };

static_assert(util::enumerator_count<Three>() == 3);
static_assert(util::enumerator_count<AfterGap>() == 2, "counted up to the first gap");
static_assert(util::enumerator_count<Plain>() == 1);

}  // namespace
