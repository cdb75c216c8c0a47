// The scene's compact form: written from a loaded scene at build time, loaded in its place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/assets/levels.hpp"
#include "platform/scene/scene.hpp"

namespace kb {

// A scene in a compact form, made at build time from the scene as the loader built it: every
// template and object in scene order with its placement, its components with every reflected
// field, and what a component reads beyond its fields (clips, shapes, button targets). Loading
// it builds the same scene as loading the content files did, without parsing a file or reading
// a map: the page starts from it.
// The level plan the scene's classes were made for goes with it.
std::string write_compact_scene(const Scene& scene, const LevelPlan& plan);

// The level plan of a compact form: the classes to make before loading it.
LevelPlan compact_scene_plan(std::string_view bytes, const std::string& file_name);

// Builds the objects of a compact form into the scene and makes them live, as load_scene does.
// A form that is damaged, or was made by a game whose classes differ, throws LoadError naming
// the file.
void load_compact_scene(Scene& scene, std::string_view bytes, const std::string& file_name);

// Whether a scene file is a compact form (by its name: scene.compact), not a content file.
bool is_compact_scene_file(const std::filesystem::path& file);

}  // namespace kb
