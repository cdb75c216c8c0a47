/*
 * Loads a one-object scene from JSON text and runs it briefly.
 */
#include <gtest/gtest.h>

#include "app/session.hpp"
TEST(Smoke, Loads) {
  kb::Session s;
  s.load_json(R"({"objects":[{"id":"a","name":"A","components":[{"class":"Follow","a":1}]}]})");
  s.run(2);
}
