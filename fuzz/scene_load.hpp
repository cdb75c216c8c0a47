#pragma once

// Loading a scene built around the file under test: a refusal must be that file's own.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/headless/session.hpp"
#include "fuzz/support.hpp"
#include "platform/assets/read.hpp"

namespace kb::fuzz {

// Loads `scene` into `session`; true when it loaded, and a refusal must name `file` first.
inline bool loads_or_blames(Session& session, const nlohmann::json& scene,
                            const std::filesystem::path& file) {
  try {
    session.load_json(scene.dump(), "scene.json");
    return true;
  } catch (const LoadError& e) {
    expect_message(e.what(), file.string());
    return false;
  }
}

}  // namespace kb::fuzz
