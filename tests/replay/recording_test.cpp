/*
 * Tests the text format of a session recording, which holds start values, the input before each
 * frame, frame lengths, state checks and an end line. What the writers put out must read back to
 * equal values and write again to the same text. A recording that breaks off is still read as far
 * as it goes, while a malformed one is refused with a message that names its source. Floats are
 * compared by their bits throughout the round trip, so that a replayed session can run on exactly
 * the same numbers.
 */
#include "platform/replay/recording.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace kb {
namespace {

Recording read_text(const std::string& text) {
  std::istringstream in(text);
  // The name given here stands at the front of each error message, which the fault test checks.
  return read_recording(in, "s.session");
}

TEST(RecordingFormat, FloatsReadBackToTheSameBits) {
  // These include fractions with no exact binary form, a negative zero, the float just below 1 and
  // both ends of the positive range.
  const float values[] = {1 / 60.0f,
                          1 / 144.0f,
                          0.25f,
                          -0.0f,
                          0.1f + 0.2f,
                          std::nextafter(1.0f, 0.0f),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -0.70710677f};
  for (float v : values) {
    const std::string text = exact_text(v);
    EXPECT_EQ(bits_of(std::strtof(text.c_str(), nullptr)), bits_of(v)) << text;
  }
  // Exactness must not cost readability: a value with a short decimal form is written in that
  // form, without extra digits.
  EXPECT_EQ(exact_text(0.5f), "0.5");
}

TEST(RecordingFormat, WhatIsWrittenIsReadBack) {
  std::ostringstream out;
  // Names and keys with a line end, a NUL, a CR at the end or a backslash are escaped.
  const std::string odd("a\nb\0c\\d\r", 8);
  write_header(out, {{"SaveData", 6}, {"a key", -3}, {odd, 1}});
  const InputAction actions[] = {
      {InputAction::Kind::Axes, {}, 0.37f, -1 / 3.0f},
      // Subnormal: strtof says ERANGE of it, and it is still the number written.
      {InputAction::Kind::Axes, {}, std::numeric_limits<float>::denorm_min(), -0.0f},
      {InputAction::Kind::Hold, "level2/Canvas/Jump", 0, 0},
      {InputAction::Kind::Fire, "level2/Canvas/Jump", 0, 0},
      {InputAction::Kind::Release, "level2/Canvas/Jump", 0, 0},
      {InputAction::Kind::CloseAdvert, {}, 0, 0},
      {InputAction::Kind::Pause, {}, 0, 0},
      {InputAction::Kind::Resume, {}, 0, 0},
      {InputAction::Kind::Call, "Level6", 0, 0},
      {InputAction::Kind::Fire, odd, 0, 0},
  };
  // Input lines belong to the frame line that follows them, so all of these end up in the first
  // frame and none in the second.
  for (const InputAction& a : actions) write_action(out, a);
  write_frame(out, 1 / 144.0f);
  // The total starts with a zero digit, which has to be written too, because the reader insists on
  // 16 hex digits. The check stands after one frame, hence the frame number 1.
  write_check(out, {1, 0x0123456789abcdefu, {{"Main Camera", 42}, {odd, 7}}, {"Shot#2", odd}});
  write_frame(out, 0.25f);
  write_end(out, 2);

  const Recording r = read_text(out.str());
  // Escaping keeps the name on a single line: the line end becomes \x0A, the NUL \x00, the final
  // CR \x0D, and the backslash is doubled.
  EXPECT_NE(out.str().find("fire a\\x0Ab\\x00c\\\\d\\x0D\n"), std::string::npos) << out.str();
  EXPECT_EQ(r.start_values, (std::map<std::string, int>{{"SaveData", 6}, {"a key", -3}, {odd, 1}}));
  ASSERT_EQ(r.frames.size(), 2u);
  EXPECT_EQ(r.frames[0].seconds, 1 / 144.0f);
  EXPECT_EQ(r.frames[1].seconds, 0.25f);
  ASSERT_EQ(r.frames[0].input.size(), std::size(actions));
  for (std::size_t i = 0; i < std::size(actions); ++i) {
    EXPECT_EQ(r.frames[0].input[i].kind, actions[i].kind);
    EXPECT_EQ(r.frames[0].input[i].target, actions[i].target);
    EXPECT_EQ(bits_of(r.frames[0].input[i].horizontal), bits_of(actions[i].horizontal));
    EXPECT_EQ(bits_of(r.frames[0].input[i].vertical), bits_of(actions[i].vertical));
  }
  ASSERT_EQ(r.checks.size(), 1u);
  EXPECT_EQ(r.checks[0].frame, 1u);
  EXPECT_EQ(r.checks[0].total, 0x0123456789abcdefu);
  ASSERT_EQ(r.checks[0].changed.size(), 2u);
  EXPECT_EQ(r.checks[0].changed[0].name, "Main Camera");
  EXPECT_EQ(r.checks[0].changed[0].hash, 42u);
  EXPECT_EQ(r.checks[0].changed[1].name, odd);
  EXPECT_EQ(r.checks[0].gone, (std::vector<std::string>{"Shot#2", odd}));
  EXPECT_TRUE(r.ended);

  std::ostringstream again;
  write_recording(again, r);
  // Comparing the text a second time also covers parts that the field checks above do not look at
  // one by one.
  EXPECT_EQ(again.str(), out.str());
}

TEST(RecordingFormat, ACutShortRecordingReadsWhatItHas) {
  const Recording r = read_text("knockball-session 1\nframe 0.5\nframe 0.5\nfire Play\n");
  EXPECT_EQ(r.frames.size(), 2u);
  // The last press has no frame line after it, so it belongs to no frame and is left out of the
  // result.
  EXPECT_TRUE(r.frames[1].input.empty());
  EXPECT_FALSE(r.ended);
  // Zero means that the text stopped at a line end, so no line was cut.
  EXPECT_EQ(r.cut_line, 0);
  // Cut inside its last line: read up to the line before, whatever the piece left says.
  for (const char* cut : {"fram", "frame 0.", "end 1", "value 7 Save"}) {
    const Recording c = read_text(std::string("knockball-session 1\r\nframe 0.5\r\n") + cut);
    EXPECT_EQ(c.frames.size(), 1u) << cut;
    EXPECT_EQ(c.cut_line, 3) << cut;
    EXPECT_FALSE(c.ended) << cut;
  }
}

TEST(RecordingFormat, FaultsNameTheLine) {
  // The text is a std::string so that it can hold a NUL; the case with one gives its length, 29,
  // because a plain literal would be cut short there. In the case with two CRs, one belongs to the
  // line end and the other is reported as a control character.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "line 1: not a knockball session recording"},
      {"knockball-replay 1\n", "line 1: not a knockball session recording"},
      {"knockball-session 2\n", "line 1: session version 2 is not known"},
      {"knockball-session x\n", "'x' is not a whole number"},
      {"knockball-session 1\nframe 1/60\n", "line 2: '1/60' is not a finite number"},
      {"knockball-session 1\nframe nan\n", "'nan' is not a finite number"},
      {"knockball-session 1\nframe -0.1\n", "less than nothing"},
      {"knockball-session 1\naxes 0.5\n", "expected: axes <horizontal> <vertical>"},
      {"knockball-session 1\nfire\n", "expected: fire <path or name>"},
      {"knockball-session 1\npause now\n", "'pause' takes nothing after it"},
      {"knockball-session 1\nframe 0.1\nvalue 1 k\n", "a start value after the first input"},
      {"knockball-session 1\nvalue 9999999999 k\n", "does not fit 32 bits"},
      {"knockball-session 1\njump\n", "line 2: unknown item 'jump'"},
      {"knockball-session 1\npart 0123456789abcdef Ball\n", "'part' outside a check"},
      {"knockball-session 1\ncheck 12\n", "expected: check <16 hex digits>"},
      {"knockball-session 1\nframe 0.1\nend 2\n", "counts 2 frames, the recording has 1"},
      {"knockball-session 1\nend 0\nframe 0.1\n", "line 3: 'frame' after the end line"},
      {"knockball-session 1\nfire a\\qb\n",
       "line 2: a backslash that is neither \\\\ nor \\xHH in 'a\\qb'"},
      {"knockball-session 1\nfire a\\x4\n", "a backslash that is neither"},
      // What the writer could not write back the same, quoted escaped.
      {"knockball-session 1\nfire Play\r\r\n", "line 2: a control character in 'fire Play\\x0d'"},
      {std::string("knockball-session 1\nfire a\0b\n", 29), "in 'fire a\\x00b'"},
      {"knockball-session 1\n\x1b]0;title\x07\n", "in '\\x1b]0;title\\x07'"},
      {"knockball-session 1\nframe " + std::string(100'000, '9') + "x\n",
       "line 2: '99999999999999999999"},
  };
  for (const auto& c : cases) {
    try {
      read_text(c.text);
      ADD_FAILURE() << "read: " << c.text.substr(0, 100);
    } catch (const std::runtime_error& e) {
      // The expected text is only a part of the message, so some cases leave out the line number.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // test for the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("s.session: ", 0), 0u) << e.what();
      // One case holds 100,000 digits, so the message must shorten what it quotes.
      EXPECT_LT(std::string(e.what()).size(), 200u) << e.what();
    }
  }
}

}  // namespace
}  // namespace kb
