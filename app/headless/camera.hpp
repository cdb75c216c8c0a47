// The camera component: an orthographic view on its object.
#pragma once

#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

// The view into the world: an orthographic camera on its object's position.
class Camera : public Component {
 public:
  float half_height = 5;  // world units from the centre to the top edge of the view
  Color background{0.1f, 0.12f, 0.2f, 1};

  static void reflect(ClassBuilder<Camera>& c);
};

// A level that needs more of the world in view than the camera shows (pits deep below the
// height its camera keeps) widens the view while its object is active.
class ViewFraming : public Component {
 public:
  float half_height = 5;  // replaces the camera's own while this is active

  static void reflect(ClassBuilder<ViewFraming>& c);
};

class JsonReaders;
// What content files give of a camera beyond its fields: its background.
void add_camera_json_readers(JsonReaders& readers);

// The half-height the camera shows now: the first active framing's, else its own.
float view_half_height(const Scene& scene, const Camera& camera);

}  // namespace kb
