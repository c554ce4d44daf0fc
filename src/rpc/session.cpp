#include "rpc/session.hpp"
