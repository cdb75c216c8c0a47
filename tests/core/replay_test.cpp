/*
 * Writes a recorded replay to text and reads it back, then feeds the reader broken texts, which it
 * has to refuse with an exception.
 */
#include "app/replay.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kb {
namespace {

// Steps 3, 6 and 12 are never recorded: each takes its axes from the nearest recorded step before
// it (6 from 5, 12 from 9), but no presses.
TEST(Replay, KeepsAxesUntilTheyChangeAndPressesForOneStep) {
  Replay r;
  r.record(0, {1, 0, {}});
  r.record(1, {1, 0, {}});
  r.record(5, {1, 0, {"Jump"}});
  r.record(9, {-0.5f, 1, {}});
  r.set_length(20);
  std::stringstream text;
  r.write(text);
  const Replay back = Replay::read(text, "mem");
  EXPECT_EQ(back.length(), 20);
  EXPECT_EQ(back.at(3).horizontal, 1);
  EXPECT_EQ(back.at(5).presses, std::vector<std::string>{"Jump"});
  EXPECT_TRUE(back.at(6).presses.empty());
  EXPECT_EQ(back.at(6).horizontal, 1);
  EXPECT_EQ(back.at(12).horizontal, -0.5f);
  EXPECT_EQ(back.at(12).vertical, 1);
}

TEST(Replay, AMalformedFileNamesItsLine) {
  for (const char* text :
       {"nonsense\n", "knockball-replay 1\n0 1\nend 5\n",
        "knockball-replay 1\n4 0 0\n2 0 0\nend 9\n", "knockball-replay 1\n0 3 0\nend 2\n",
        "knockball-replay 1\n0 0 0\n", "knockball-replay 2\nend 0\n"}) {
    std::istringstream in(text);
    EXPECT_THROW(Replay::read(in, "r.replay"), std::runtime_error) << text;
  }
  std::istringstream in("knockball-replay 1\n0 0 0\nx\nend 3\n");
  try {
    Replay::read(in, "r.replay");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "r.replay: line 3: expected: step horizontal vertical");
  }
}

}  // namespace
}  // namespace kb
