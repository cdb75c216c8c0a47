// The fixed table of angles and points on which the trigonometry is checked.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kb {

// The fixed arguments on which the project's trigonometry is checked: against long double
// (tests/platform/trig) and between the desktop's and the browser's builds (knockball-trig-table).
// Small angles as a game turns through, the floats nearest many multiples of pi/2 (the
// hardest reductions) and floats of every size; points near the origin and of any two sizes.
std::vector<float> trig_angles();
std::vector<std::pair<float, float>> trig_points();  // (y, x)

}  // namespace kb
