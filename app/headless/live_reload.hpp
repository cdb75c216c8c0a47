// Live reload: the game loaded again from its content folder as its files change.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/headless/session.hpp"

namespace kb {

// Whether a game loaded from this scene reloads its content as it changes: yes for a folder
// the player may write (a checkout, a copy given with --scene), no for the installed game.
bool live_reload_by_default(const std::filesystem::path& scene_file);

// Watches the content a game was loaded from (the scene's folder: its scene, prefab and map
// files) and, when a file changes, loads the game again from it. The game loaded again plays
// on the same store (the progress and its save folder), with the sound as it was, and in the
// level that was being played, entered afresh: the ball at the level's start, every turret up.
// A change seen in the menus waits for the next level the player enters, so that the menus
// stay where they were. Content that no longer loads leaves the running game as it is and
// says why in one line across the top of its screen.
class LiveReload {
 public:
  using Clock = std::chrono::steady_clock;
  // Files are looked at no more often than `interval` apart.
  LiveReload(std::filesystem::path scene_file, SessionOptions options,
             Clock::duration interval = std::chrono::milliseconds(100));

  // Call once a frame with the game running now. Returns the game that takes its place, or
  // null while the content is as it was loaded (or does not load).
  std::unique_ptr<Session> poll(Session& running);

  // Why the content last failed to load (the load's one line), or empty.
  const std::string& error() const { return error_; }

 private:
  // Each file's last write and size.
  using Stamps =
      std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
  Stamps stamp() const;
  std::unique_ptr<Session> load(Session& running);

  std::filesystem::path scene_file_;
  SessionOptions options_;
  Clock::duration interval_;
  Clock::time_point next_look_;
  Stamps loaded_;                     // the files as the running game was loaded from them
  std::unique_ptr<Session> waiting_;  // loaded in the menus, to take over in the next level
  std::string error_;
};

}  // namespace kb
