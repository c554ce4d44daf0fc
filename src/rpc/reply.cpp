#include "rpc/reply.hpp"
