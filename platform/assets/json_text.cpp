#include "platform/assets/json_text.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/assets/read.hpp"
#include "platform/files/files.hpp"

namespace kb {

using nlohmann::json;

namespace {

// nlohmann's message with its "[json.exception...]" prefix dropped and the input it quotes
// (from the first quote mark on) cut short.
std::string parse_message(const json::exception& e) {
  std::string text = e.what();
  if (const std::size_t close = text.find("] "); text.rfind("[json.", 0) == 0 && close != text.npos)
    text.erase(0, close + 2);
  const std::size_t quote = std::min(text.find('\''), text.size());
  return text.substr(0, quote) + excerpt(text.substr(quote));
}

// Whether some object or list in the text opens deeper than the limit, counting the brackets
// outside strings as the parser does on any valid start of the text.
bool nested_too_deep(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      in_string = c != '"';
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonNesting) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::string read_text_file(const std::filesystem::path& file, const char* what) {
  FileRead read = read_file(file, kMaxContentBytes);
  if (!read.error.empty()) throw LoadError(file.string() + ": the " + what + " file " + read.error);
  if (read.bytes.empty()) throw LoadError(file.string() + ": the " + what + " file is empty");
  return std::move(read.bytes);
}

json parse_json(std::string_view text, const std::string& file) {
  const json::parser_callback_t limit_nesting = [&file](int depth, json::parse_event_t event,
                                                        json&) {
    const bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonNesting)
      throw LoadError(file + ": nested deeper than " + std::to_string(kMaxJsonNesting) +
                      " levels of objects and lists");
    return true;
  };
  try {
    // Parsing with the nesting check costs every value a call: only a text that may nest too
    // deep pays it, to be stopped where the parser meets the first fault.
    if (!nested_too_deep(text)) return json::parse(text);
    return json::parse(text, limit_nesting);
  } catch (const json::exception& e) {
    throw LoadError(file + ": not valid JSON: " + parse_message(e));
  }
}

json read_json_file(const std::filesystem::path& file, const char* what) {
  return parse_json(read_text_file(file, what), file.string());
}

std::string excerpt(std::string_view text) {
  std::string out;
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    // Cut only before the first byte of a character.
    if (out.size() >= kMaxQuote && (c & 0xC0) != 0x80) return out + "...";
    if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string excerpt_json(const json& value) {
  // Nesting is bounded at parse time, so dump cannot recurse far; a long value is cut.
  return excerpt(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace kb
