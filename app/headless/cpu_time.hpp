// The process's CPU time, which drawing and baking are measured on.
#pragma once

#include <ctime>

namespace kb {

// Seconds of CPU the process has used: what drawing and baking cost, whatever else the machine
// runs.
inline double cpu_seconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

inline double cpu_ms() {
  return cpu_seconds() * 1000.0;
}

}  // namespace kb
