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

}  // namespace kb
