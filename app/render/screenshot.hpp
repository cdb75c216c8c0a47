// Screenshots of a session (--screenshot) into a PNG.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace kb {

class Session;

// Draws the session's current frame with the software renderer into a PNG of this size.
// Returns 0, or 1 with a message on err.
int write_screenshot(Session& session, const std::filesystem::path& file, int width, int height,
                     std::ostream& err);

}  // namespace kb
