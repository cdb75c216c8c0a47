// The C library's names for the float sine, cosine and arc tangent, answered by this
// project's own (trig.hpp). Box2D calls these names: the browser build compiles it from source
// and links these in place of its C library's; on the desktop, Debian's libbox2d reaches them
// because a program's own definitions come before every shared library's. Every build links
// this file (the linker is told to need these names: see CMakeLists.txt).

#include "platform/trig/trig.hpp"

extern "C" {

float sinf(float x) {
  return kb::sine(x);
}
float cosf(float x) {
  return kb::cosine(x);
}
void sincosf(float x, float* sin_x, float* cos_x) {
  kb::sine_cosine(x, *sin_x, *cos_x);
}
float atan2f(float y, float x) {
  return kb::arc_tangent2(y, x);
}
}
