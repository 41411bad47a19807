#pragma once
#include <string>

namespace haulage {

// The wall-clock time as "2025-03-01T17:04:05.123Z", for the services' local logs.
std::string UtcTimestamp();

}  // namespace haulage
