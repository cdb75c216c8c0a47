// The physics folder's list of the bodies Box2D walks in a step (not for its users).
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <vector>

namespace kb {

// Box2D walks its whole list of bodies several times a step (island flags, island seeds, the
// broad phase's sync, the swept collision's reset, the forces' reset), the switched-off bodies
// too: with every level in the scene, most bodies are switched off. Before each step this
// leaves only the switched-on bodies in that list, in Box2D's own order (newest first), and
// does for the others the one thing a step does to a switched-off body that anyone can see
// later: it clears the force added to it. The step's work is then the same, float for float.
//
// The list and the forces are Box2D's private members (Box2D 2.4's, the version the game builds
// against everywhere): they are reached through the one gate in roster.cpp. Box2D's other walks
// of the list (debug drawing, origin shifts, dumps, switching sleep off for the whole world) are
// not used here.
class BodyRoster {
 public:
  BodyRoster() = default;
  BodyRoster(const BodyRoster&) = delete;
  BodyRoster& operator=(const BodyRoster&) = delete;

  // Right after b2World::CreateBody, which put the body at the head of Box2D's list.
  void created(b2Body& body);
  // Right before b2World::DestroyBody, which unlinks it from Box2D's list.
  void destroying(b2Body& body);
  // After b2Body::SetEnabled.
  void switched(const b2Body& body);
  // After a force was added to a body; one added to a switched-off body is cleared by the
  // next step unless the body is switched on before it.
  void forced(b2Body& body);

  // Before b2World::Step: the list holds the switched-on bodies only.
  void before_step(b2World& world);
  // Every body back in Box2D's list, for Box2D's own walks outside a step (its destructor).
  void link_all(b2World& world);

 private:
  void relink(b2World& world, bool everyone);
  void close_holes();

  // Every body in creation order, null where one was destroyed; a body's place is kept in its
  // user data.
  std::vector<b2Body*> bodies_;
  std::size_t holes_ = 0;
  std::vector<b2Body*> forced_off_;
  bool changed_ = false;
};

}  // namespace kb
