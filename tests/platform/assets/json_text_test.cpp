/*
 * Checks the limits of the JSON reader and the wording of its errors. Two helpers catch a
 * LoadError and hand back its text, one for a string in memory and one for a path on disk, and the
 * tests compare that text whole or search it for a part. The file cases share one folder under the
 * system's temporary directory.
 */
#include "platform/assets/json_text.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/read.hpp"

namespace kb {
namespace {

using nlohmann::json;

std::string nested(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}

// Gives an empty string when the text parses, so a test that expects a fault then fails on its
// comparison instead of passing unnoticed.
std::string parse_error(const std::string& text) {
  try {
    (void)parse_json(text, "f.json");
  } catch (const LoadError& e) {
    return e.what();
  }
  return "";
}

std::string read_error(const std::filesystem::path& file) {
  try {
    (void)read_json_file(file, "scene");
  } catch (const LoadError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonText, NestingIsRefusedPastItsLimitBeforeAnythingWalksIt) {
  EXPECT_EQ(parse_json(nested(kMaxJsonNesting), "f.json").dump(), nested(kMaxJsonNesting));
  EXPECT_EQ(parse_error(nested(kMaxJsonNesting + 1)),
            "f.json: nested deeper than 64 levels of objects and lists");
  // Far deeper than any stack holds.
  EXPECT_NE(parse_error(nested(1'000'000)).find("nested deeper"), std::string::npos);
  // Brackets in strings are text, and a string's escapes do not hide the nesting after it.
  const std::string brackets = std::string(100, '[') + "\"" + std::string(100, '{');
  EXPECT_EQ(parse_json(json(json::array({brackets})).dump(), "f.json")[0], brackets);
  // The list's own bracket is level 1 and the 64 after the two strings make 65, one too many.
  EXPECT_NE(parse_error(R"(["\\\"", "\\", )" + nested(kMaxJsonNesting) + "]").find("nested deeper"),
            std::string::npos);
  // Of a fault and nesting too deep after it, the fault is named.
  const std::string fault = parse_error("[1,,2]" + nested(kMaxJsonNesting + 1));
  EXPECT_NE(fault.find("not valid JSON"), std::string::npos) << fault;
}

TEST(JsonText, ANumberBeyondADoubleIsBadJson) {
  EXPECT_EQ(parse_error(R"({"x": 1e999})"),
            "f.json: not valid JSON: number overflow parsing '1e999'");
}

TEST(JsonText, AMessageQuotesAShortPieceOfTheInput) {
  // JSON allows no raw line break inside a string, so the fault comes only after 100,000 letters,
  // and the message must neither repeat them nor carry the break.
  const std::string message = parse_error("[\"" + std::string(100'000, 'a') + "\n");
  EXPECT_LT(message.size(), 300u) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  EXPECT_EQ(excerpt("a\nb"), "a\\x0ab");
  EXPECT_EQ(excerpt(std::string(200, 'x')), std::string(kMaxQuote, 'x') + "...");
  // A cut never splits a character.
  EXPECT_EQ(excerpt(std::string(kMaxQuote - 1, 'x') + "üü"),
            std::string(kMaxQuote - 1, 'x') + "ü...");
}

TEST(JsonText, AFileThatIsAFolderMissingOrEmptyIsNamed) {
  const auto dir = std::filesystem::temp_directory_path() / "kb_json_text_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.json").close();
  EXPECT_EQ(read_error(dir), dir.string() + ": the scene file is a folder, not a regular file");
  EXPECT_EQ(read_error(dir / "empty.json"),
            (dir / "empty.json").string() + ": the scene file is empty");
  // The folder is left in place between runs, so nothing may write a none.json into it.
  EXPECT_EQ(read_error(dir / "none.json"),
            (dir / "none.json").string() +
                ": the scene file cannot be opened: No such file or directory");
}

}  // namespace
}  // namespace kb
