// UTF-8 decoded into code points.
#pragma once

#include <string_view>
#include <vector>

namespace kb {

// The code points of a UTF-8 string; a malformed sequence becomes U+FFFD, never a crash.
std::vector<char32_t> decode_utf8(std::string_view text);

}  // namespace kb
