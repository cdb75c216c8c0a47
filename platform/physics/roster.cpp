// The bodies Box2D walks in a step: the switched-on ones, in Box2D's own order.
#include "platform/physics/roster.hpp"

#include <algorithm>

namespace kb {

namespace {

// The gate to Box2D's private members. Naming a private member in an explicit instantiation is
// allowed, and the instantiation's friend function hands the member pointer out.
template <class Tag, typename Tag::Type member>
struct Gate {
  friend typename Tag::Type pointer_to(Tag) { return member; }
};

struct BodyListOfWorld {
  using Type = b2Body* b2World::*;
  friend Type pointer_to(BodyListOfWorld);
};
struct PreviousBody {
  using Type = b2Body* b2Body::*;
  friend Type pointer_to(PreviousBody);
};
struct NextBody {
  using Type = b2Body* b2Body::*;
  friend Type pointer_to(NextBody);
};
struct ForceOnBody {
  using Type = b2Vec2 b2Body::*;
  friend Type pointer_to(ForceOnBody);
};
struct TorqueOnBody {
  using Type = float b2Body::*;
  friend Type pointer_to(TorqueOnBody);
};

template struct Gate<BodyListOfWorld, &b2World::m_bodyList>;
template struct Gate<PreviousBody, &b2Body::m_prev>;
template struct Gate<NextBody, &b2Body::m_next>;
template struct Gate<ForceOnBody, &b2Body::m_force>;
template struct Gate<TorqueOnBody, &b2Body::m_torque>;

b2Body*& body_list(b2World& world) {
  return world.*pointer_to(BodyListOfWorld{});
}
b2Body*& previous(b2Body& body) {
  return body.*pointer_to(PreviousBody{});
}
b2Body*& next(b2Body& body) {
  return body.*pointer_to(NextBody{});
}

// What b2World::ClearForces does to each body at the end of a step.
void clear_force(b2Body& body) {
  (body.*pointer_to(ForceOnBody{})).SetZero();
  body.*pointer_to(TorqueOnBody{}) = 0.0f;
}

std::size_t place_of(b2Body& body) {
  return static_cast<std::size_t>(body.GetUserData().pointer);
}

}  // namespace

void BodyRoster::created(b2Body& body) {
  body.GetUserData().pointer = bodies_.size();
  bodies_.push_back(&body);
  // A body made switched off is at the head of the list until the next step takes it out.
  if (!body.IsEnabled()) changed_ = true;
}

void BodyRoster::destroying(b2Body& body) {
  bodies_[place_of(body)] = nullptr;
  ++holes_;
  std::erase(forced_off_, &body);
  // A body out of the list has no neighbours there: Box2D's unlinking leaves the list as it is.
}

void BodyRoster::switched(const b2Body&) {
  changed_ = true;
}

void BodyRoster::forced(b2Body& body) {
  if (!body.IsEnabled()) forced_off_.push_back(&body);
}

void BodyRoster::before_step(b2World& world) {
  if (changed_) relink(world, false);
  changed_ = false;
  for (b2Body* body : forced_off_)
    if (!body->IsEnabled()) clear_force(*body);
  forced_off_.clear();
}

void BodyRoster::link_all(b2World& world) {
  relink(world, true);
  changed_ = true;
}

void BodyRoster::relink(b2World& world, bool everyone) {
  close_holes();
  b2Body* head = nullptr;
  // Oldest first, each put at the head: the newest ends up first, as b2World::CreateBody has it.
  for (b2Body* body : bodies_) {
    if (everyone || body->IsEnabled()) {
      previous(*body) = nullptr;
      next(*body) = head;
      if (head) previous(*head) = body;
      head = body;
    } else {
      previous(*body) = nullptr;
      next(*body) = nullptr;
      clear_force(*body);
    }
  }
  body_list(world) = head;
}

void BodyRoster::close_holes() {
  if (holes_ == 0) return;
  std::erase(bodies_, nullptr);
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->GetUserData().pointer = i;
  holes_ = 0;
}

}  // namespace kb
