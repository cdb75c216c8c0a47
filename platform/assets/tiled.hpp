// The Tiled map loader.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace kb {

// Reads a level map saved by Tiled (JSON, .tmj, as Tiled 1.8 writes it) and turns it into the
// loader's object descriptions, children of the object that names the map.
//
// Conventions, so that a designer can build a level in Tiled:
// - One tile width of the map is one world unit. Tiled's y runs down from the map's top edge;
//   the map's bottom edge is y = 0 here, y runs up, and Tiled's clockwise degrees become
//   counter-clockwise ones.
// - Every layer becomes an object with the layer's name (a group layer holds its layers); a
//   hidden layer is an inactive object.
// - An object's class (Tiled's "type", or "class" from 1.9 on) names a prefab; its name is the
//   object's name. Without a class the object is an empty placeholder.
// - A rectangle or ellipse is placed at its centre and scaled to its size in units (prefabs
//   are authored one unit across); a point keeps scale 1; a polygon passes its points, in units
//   relative to the object, to the polygon collider of its prefab.
// - Custom properties "Class.field" set that field of the prefab's component of that class;
//   "Class.field[0]", "Class.field[1]", ... make a list in index order (Tiled 1.8 has no list
//   properties); "child/path:Class.field" sets a field on an object inside the prefab (the
//   firing object of a turret). An object property refers to another object of the map; a string
//   names an object of the scene by its id (the ball, a level's canvas). A property of a class type
//   with members x, y (and z) gives a vector. "tag" and "active" set the object's own tag and flag.
nlohmann::json read_tiled_map(const std::filesystem::path& file);

}  // namespace kb
