/*
 * Keeps one process-wide log, made on first use, and copies out the entries that begin with a
 * prefix.
 */
#include "tests/support/probe.hpp"

namespace kb::test {

std::vector<std::string>& Probe::log() {
  static std::vector<std::string> entries;
  return entries;
}

std::vector<std::string> entries(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : Probe::log())
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

}  // namespace kb::test
