// The program's own messages.
#pragma once

#include <ostream>

namespace kb {

// Starts one of the program's own messages on `out`, so that it says whose it is:
// message(err) << "cannot open a window\n".
inline std::ostream& message(std::ostream& out) {
  return out << "knockball: ";
}

}  // namespace kb
