#pragma once

#include <ctime>

namespace kb {

// Milliseconds of CPU the process has used: what baking costs, whatever else the machine runs.
inline double cpu_ms() {
  return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

}  // namespace kb
