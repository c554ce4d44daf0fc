#include "rpc/wire.hpp"
