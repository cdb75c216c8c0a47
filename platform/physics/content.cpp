// How bodies and colliders are written in scene and prefab files.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/assets/read.hpp"
#include "platform/physics/physics.hpp"

namespace kb {

namespace {

using nlohmann::json;

// Reads a string key into one of the named values, or fails naming the choices.
template <class E, std::size_t N>
void read_choice(const json& spec, const char* key, const std::pair<const char*, E> (&names)[N],
                 E& out, const LoadContext& ctx) {
  if (!spec.contains(key)) return;
  const std::string text = json_string(spec[key], ctx, key);
  std::string choices;
  for (const auto& [name, value] : names) {
    if (text == name) {
      out = value;
      return;
    }
    choices +=
        choices.empty() ? std::string("\"") + name + "\"" : std::string(", \"") + name + "\"";
  }
  ctx.fail(key, "expected one of " + choices + ", got \"" + text + "\"");
}

constexpr std::pair<const char*, Body2D::Type> kBodyTypes[] = {
    {"dynamic", Body2D::Type::Dynamic},
    {"static", Body2D::Type::Static},
    {"kinematic", Body2D::Type::Kinematic},
};

constexpr std::pair<const char*, Collider::Shape> kShapes[] = {
    {"circle", Collider::Shape::Circle},
    {"box", Collider::Shape::Box},
    {"polygon", Collider::Shape::Polygon},
};

void load_body(Body2D& b, const json& spec, LoadContext& ctx) {
  read_choice(spec, "type", kBodyTypes, b.type, ctx);
}

void check_bits(int bits, const char* field, const LoadContext& ctx) {
  if (bits < 0 || bits > 0xFFFF) ctx.fail(field, "expected a whole number from 0 to 65535");
}

void load_collider(Collider& c, const json& spec, LoadContext& ctx) {
  read_choice(spec, "shape", kShapes, c.shape, ctx);
  if (spec.contains("points")) {
    const json& list = spec["points"];
    if (!list.is_array()) ctx.fail("points", "expected a list of [x, y] corners");
    c.points.clear();
    for (const json& p : list) c.points.push_back(json_vec2(p, ctx, "points"));
    if (c.shape != Collider::Shape::Polygon)
      ctx.fail("points", "only a collider of shape \"polygon\" has points");
  }
  switch (c.shape) {
    case Collider::Shape::Circle:
      if (!(c.radius > 0)) ctx.fail("radius", "a circle needs a radius above 0");
      break;
    case Collider::Shape::Box:
      if (!(c.size.x > 0 && c.size.y > 0))
        ctx.fail("size", "a box needs a width and height above 0");
      break;
    case Collider::Shape::Polygon:
      if (c.points.size() < 3 || c.points.size() > 8)
        ctx.fail("points",
                 "a polygon needs 3 to 8 corners, got " + std::to_string(c.points.size()));
      break;
  }
  if (c.density < 0) ctx.fail("density", "expected 0 or more");
  if (c.friction < 0) ctx.fail("friction", "expected 0 or more");
  check_bits(c.category, "category", ctx);
  check_bits(c.mask, "mask", ctx);
}

}  // namespace

void Body2D::reflect(ClassBuilder<Body2D>& c) {
  c.field("gravity_scale", &Body2D::gravity_scale)
      .field("linear_damping", &Body2D::linear_damping)
      .field("angular_damping", &Body2D::angular_damping)
      .field("fixed_rotation", &Body2D::fixed_rotation)
      .field("allow_sleep", &Body2D::allow_sleep)
      .field("continuous", &Body2D::continuous)
      .loader(load_body, {"type"});
}

void Collider::reflect(ClassBuilder<Collider>& c) {
  c.field("radius", &Collider::radius)
      .field("size", &Collider::size)
      .field("offset", &Collider::offset)
      .field("angle", &Collider::angle)
      .field("density", &Collider::density)
      .field("friction", &Collider::friction)
      .field("restitution", &Collider::restitution)
      .field("sensor", &Collider::sensor)
      .field("category", &Collider::category)
      .field("mask", &Collider::mask)
      .loader(load_collider, {"shape", "points"});
}

}  // namespace kb
