#pragma once

#include <cstddef>

namespace vantorix::platform::linux {

// How many processors this process may run on (its affinity, which a container or `taskset` may
// narrow), at least one. Thread-safe.
std::size_t usable_processors();

}  // namespace vantorix::platform::linux
