/*
 * Feeds argument lists to parse_command_line and checks the variant it returns: a Command when
 * there is something to run, or an int exit code when the program should stop at once. Refusals
 * give 2 with one line in the error stream, and help gives 0. Nothing is launched and no file
 * named in the arguments is opened by the tests themselves, so names like "r" and "s" are mere
 * placeholders.
 */
#include "app/headless/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kb {
namespace {

struct Refused {
  std::vector<std::string> args;
  // Matched as a substring of the error text, so a case may leave out the program's prefix or the
  // tail that quotes the bad value.
  const char* message;
};

TEST(CommandLine, AValueOutOfRangeOrOptionsThatDoNotGoTogetherAreOneLineAndExit2) {
  const Refused cases[] = {
      {{"--headless", "--frames", "-1"},
       "knockball: --frames: expected a whole number from 0 to 100000000, got '-1'"},
      {{"--headless", "--frames", "1e3"}, "--frames: expected a whole number"},
      {{"--headless", "--frame-time", "0"}, "--frame-time: expected a number from 0.0001 to 1"},
      {{"--headless", "--level", "1000", "--replay", "r"},
       "--level: expected a whole number from 1 to 999, got '1000'"},
      {{"--headless", "--record", "r"}, "--headless excludes --record"},
      {{"--headless", "--stop-at", "3"}, "--stop-at requires --level"},
      {{"--headless", "--level", "2"}, "--level requires --replay when headless"},
      {{"--level", "2", "--replay", "r"}, "--replay requires --headless"},
      {{"--headless", "--frames", "9", "--level", "2", "--replay", "r"},
       "--frames excludes --level"},
      {{"--check-content", "--headless"}, "--headless excludes --check-content"},
      {{"--play-session", "s"}, "--play-session requires --headless"},
      {{"--headless", "--play-session", "s", "--frames", "3"}, "--frames excludes --play-session"},
      {{"--headless", "--screenshot", "a.png", "--size", "640by360"},
       "--size: expected WxH, each a whole number from 16 to 8192, got '640by360'"},
      {{"--headless", "--screenshot", "a.png", "--size", "8x8"}, "--size: expected WxH"},
      {{"--nope"}, "not expected: --nope"},
      {{"--headless", "--live-reload"}, "--headless excludes --live-reload"},
  };
  for (const Refused& c : cases) {
    std::ostringstream out, err;
    const auto parsed = parse_command_line(c.args, out, err);
    // Must stop the test on failure, since std::get<int> below throws when the variant holds a
    // Command.
    ASSERT_TRUE(std::holds_alternative<int>(parsed)) << c.message;
    EXPECT_EQ(std::get<int>(parsed), 2) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    // The first newline must also be the last character, which makes the text exactly one line.
    // Empty text would pass too, as npos equals size() - 1 wrapped around, so the message check
    // above has to stay.
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
  }
}

TEST(CommandLine, ALevelRunAndAPlainHeadlessRunAreTold) {
  std::ostringstream out, err;
  auto parsed = parse_command_line(
      {"--headless", "--level", "3", "--replay", "r", "--stop-at", "1.5"}, out, err);
  ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << err.str();
  // Refers into parsed, so its fields must be read before parsed is assigned again below.
  const Command& c = std::get<Command>(parsed);
  EXPECT_EQ(c.kind, Command::Kind::Level);
  EXPECT_EQ(c.level, 3);
  // 1.5 has an exact binary form, so plain equality holds for the float.
  EXPECT_EQ(c.stop_at, 1.5f);
  parsed = parse_command_line({"--headless", "--frames", "0"}, out, err);
  ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << err.str();
  EXPECT_EQ(std::get<Command>(parsed).kind, Command::Kind::Headless);
  // Zero is the lowest frame count accepted; -1 is refused in the cases above.
  EXPECT_EQ(std::get<Command>(parsed).headless.frames, 0);
  parsed = parse_command_line({"--headless", "--play-session", "s", "--state-hash"}, out, err);
  ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << err.str();
  EXPECT_EQ(std::get<Command>(parsed).kind, Command::Kind::PlaySession);
  // An int is not always a refusal: help ends with exit code 0.
  EXPECT_EQ(std::get<int>(parse_command_line({"--help"}, out, err)), 0);
}

// Live reload is the window's default to take unless the player turns it either way.
TEST(CommandLine, LiveReloadIsTurnedEitherWayOrLeftToTheWindow) {
  std::ostringstream out, err;
  const auto reload = [&](const std::vector<std::string>& args) {
    auto parsed = parse_command_line(args, out, err);
    // ASSERT_TRUE needs a function returning void, so this lambda uses EXPECT_TRUE; on a refusal
    // std::get then throws and ends the test.
    EXPECT_TRUE(std::holds_alternative<Command>(parsed)) << err.str();
    return std::get<Command>(parsed).live_reload;
  };
  // No value is distinct from false: it means that neither option was given.
  EXPECT_EQ(reload({}), std::nullopt);
  EXPECT_EQ(reload({"--live-reload"}), true);
  EXPECT_EQ(reload({"--no-live-reload"}), false);
}

// Both forms of a size the help shows are read.
TEST(CommandLine, ASizeIsReadWrittenEitherWay) {
  for (const char* size : {"640x360", "640,360"}) {
    std::ostringstream out, err;
    const auto parsed =
        parse_command_line({"--headless", "--screenshot", "a.png", "--size", size}, out, err);
    ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << err.str();
    EXPECT_EQ(std::get<Command>(parsed).size, std::pair(640, 360)) << size;
  }
}

}  // namespace
}  // namespace kb
