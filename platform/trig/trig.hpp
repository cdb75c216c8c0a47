// platform/trig: the simulation's one sine, cosine and arc tangent, the same bits in every build.
#pragma once

// The C library's sinf, cosf and atan2f differ between the desktop's and the browser's in the
// last bit for about one angle in a hundred, and a body that turns every step soon leaves the
// path recorded in the other build. These use only integer arithmetic and double additions,
// multiplications and divisions in a fixed order (exact IEEE operations, no fused multiply-add),
// so every build gets the same float from the same float.
//
// Error bound: the double value before the last rounding to float is within 2^-50 of the true
// value, relative, for every float argument; the float result is therefore within
// 0.5 + 2^-26 units in the last place (correctly rounded but for values within 2^-26 ulp of
// a midpoint between two floats). tests/platform/trig checks this against long double.
// Infinities and NaN give NaN (sine, cosine); arc_tangent2 follows atan2f on zeros,
// infinities and NaN.

namespace kb {

float sine(float x);
float cosine(float x);
// Both at once, for the one reduction of the argument.
void sine_cosine(float x, float& sin_x, float& cos_x);
// The angle of the point (x, y) from the +x axis, in (-pi, pi].
float arc_tangent2(float y, float x);

}  // namespace kb
