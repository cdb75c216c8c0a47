// Text and JSON files read with the loaders' limits, and excerpts and numbers for messages.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kb {

// Containers nested deeper than this are refused while parsing, before anything that walks
// the value (the loader, an error message) could run out of stack on it.
inline constexpr int kMaxJsonNesting = 64;
// The most characters of a value or a name that a message quotes.
inline constexpr std::size_t kMaxQuote = 80;

// The whole of a file as text. Throws LoadError naming the file when it is missing, a folder,
// unreadable or empty; `what` names the kind of file ("scene", "map", "replay").
std::string read_text_file(const std::filesystem::path& file, const char* what);

// Parses a content file. Bad syntax, a number out of a double's range (1e999) and nesting
// deeper than kMaxJsonNesting throw LoadError naming the file.
nlohmann::json parse_json(std::string_view text, const std::string& file);
nlohmann::json read_json_file(const std::filesystem::path& file, const char* what);

// A piece of input for a message: control characters escaped, cut to kMaxQuote characters.
std::string excerpt(std::string_view text);
std::string excerpt_json(const nlohmann::json& value);

// A number as a range in a message shows it: 4096, 0.001, 1e+06.
std::string number_text(double value);

}  // namespace kb
