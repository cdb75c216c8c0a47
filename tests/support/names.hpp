#pragma once

#include <cctype>
#include <string>

namespace kb::test {

// A table row's description as a test name: letters and digits, the rest underscores.
inline std::string test_name(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

}  // namespace kb::test
