/*
 * Puts the physics body and collider classes into the registry it is given.
 */
#include "platform/assets/classes.hpp"

#include "platform/physics/physics.hpp"

namespace kb {

void register_platform_classes(Registry& r) {
  r.add<Body2D>("Body2D");
  r.add<Collider>("Collider");
}

}  // namespace kb
