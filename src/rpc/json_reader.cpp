#include "rpc/json_reader.hpp"
