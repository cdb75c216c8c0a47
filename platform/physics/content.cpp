// How bodies and colliders are written in scene and prefab files.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/assets/compact_io.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/assets/loader.hpp"
#include "platform/assets/read.hpp"
#include "platform/physics/physics.hpp"

namespace kb {

namespace {

using nlohmann::json;

// Reads a string key into one of the named values, or fails naming the choices.
template <class E, std::size_t N>
void read_choice(const json& spec, const char* key, const std::pair<const char*, E> (&names)[N],
                 E& out, const LoadContext& ctx) {
  // An absent key leaves the component's current value, such as its default.
  if (!spec.contains(key)) return;
  const std::string text = json_string(spec[key], ctx, key);
  std::string choices;
  for (const auto& [name, value] : names) {
    if (text == name) {
      out = value;
      return;
    }
    // Quoted names joined by commas, used only when no name matches: "dynamic", "static",
    // "kinematic".
    choices +=
        choices.empty() ? std::string("\"") + name + "\"" : std::string(", \"") + name + "\"";
  }
  ctx.fail(key, "expected one of " + choices + ", got \"" + excerpt(text) + "\"");
}

// These names serve content files only. The compact form stores the enum's number, whose order
// differs from this table's (Static is 0, Dynamic 1), and takes just the table's length as the
// number of choices, so the table needs one entry for each enumerator.
constexpr std::pair<const char*, Body2D::Type> kBodyTypes[] = {
    {"dynamic", Body2D::Type::Dynamic},
    {"static", Body2D::Type::Static},
    {"kinematic", Body2D::Type::Kinematic},
};

// As with the body types, its length bounds what read_collider() accepts, so a new shape needs an
// entry here too.
constexpr std::pair<const char*, Collider::Shape> kShapes[] = {
    {"circle", Collider::Shape::Circle},
    {"box", Collider::Shape::Box},
    {"polygon", Collider::Shape::Polygon},
};

// Sizes and corners of a shape, in units before the object's scale: Box2D's mass and hull
// computations fail on smaller shapes, and larger ones are far beyond any level.
constexpr Range kExtent{-1e4, 1e4};
constexpr Range kSize{1e-3, 1e4};
// Damping, density, friction and restitution below 0 make Box2D assert.
constexpr Range kNotNegative{0, kMaxMagnitude};
// Box2D keeps its filter category and mask in 16 bits; a larger int would lose its upper bits.
constexpr Range kBits{0, 0xFFFF};

void load_body(Body2D& b, const json& spec, LoadContext& ctx) {
  read_choice(spec, "type", kBodyTypes, b.type, ctx);
}

// Reads the shape first, because whether corners are allowed, and how many, depends on it.
void load_collider(Collider& c, const json& spec, LoadContext& ctx) {
  read_choice(spec, "shape", kShapes, c.shape, ctx);
  if (spec.contains("points")) {
    const json& list = spec["points"];
    if (!list.is_array()) ctx.fail("points", "expected a list of [x, y] corners");
    // The list replaces the corners the collider already had rather than adding to them.
    c.points.clear();
    for (const json& p : list) c.points.push_back(json_vec2(p, ctx, "points", kExtent));
    // The key itself is refused on a circle or box, even with an empty list.
    if (c.shape != Collider::Shape::Polygon)
      ctx.fail("points", "only a collider of shape \"polygon\" has points");
  }
  // Checked outside the block above, so that a polygon whose file gives no corners is caught as
  // well, with "got 0". Eight is Box2D's default limit for a polygon's corners.
  if (c.shape == Collider::Shape::Polygon && (c.points.size() < 3 || c.points.size() > 8))
    ctx.fail("points", "a polygon needs 3 to 8 corners, got " + std::to_string(c.points.size()));
}

void write_body(const Body2D& b, CompactWriter& out) {
  out.u32(static_cast<std::uint32_t>(b.type));
}

void read_body(Body2D& b, CompactReader& in) {
  b.type = static_cast<Body2D::Type>(in.choice(std::size(kBodyTypes), "body type"));
}

// Writes the shape, the number of corners, then the corners; read_collider() must take them in
// this same order, so a change to one needs the same change in the other.
void write_collider(const Collider& c, CompactWriter& out) {
  out.u32(static_cast<std::uint32_t>(c.shape));
  out.u32(static_cast<std::uint32_t>(c.points.size()));
  for (const Vec2 p : c.points) out.vec2(p);
}

void read_collider(Collider& c, CompactReader& in) {
  c.shape = static_cast<Collider::Shape>(in.choice(std::size(kShapes), "collider shape"));
  c.points.resize(in.count(8));
  for (Vec2& p : c.points) p = in.vec2();
  // What load_collider() holds a content file to, since Box2D asserts on less.
  for (const Vec2 p : c.points)
    if (!kExtent.contains(p.x) || !kExtent.contains(p.y)) in.fail("a corner out of range");
  // The conditional covers the whole test: a polygon fails with fewer than 3 or more than 8
  // corners, another shape with any at all. A box with 4 corners is refused, a polygon with 4
  // passes.
  if (c.shape == Collider::Shape::Polygon ? c.points.size() < 3 || c.points.size() > 8
                                          : !c.points.empty())
    in.fail("a collider with " + std::to_string(c.points.size()) + " corners");
}

}  // namespace

// The type is not among the fields: it comes from load_body() in content files and from the
// write_body() and read_body() pair in the compact form.
void Body2D::reflect(ClassBuilder<Body2D>& c) {
  c.field("gravity_scale", &Body2D::gravity_scale)
      .field("linear_damping", &Body2D::linear_damping, kNotNegative)
      .field("angular_damping", &Body2D::angular_damping, kNotNegative)
      .field("fixed_rotation", &Body2D::fixed_rotation)
      .field("allow_sleep", &Body2D::allow_sleep)
      .field("continuous", &Body2D::continuous)
      .compact(write_body, read_body);
}

// The ranges here cover single values; shape and corners need checks that depend on each other, so
// they go through the loader and the compact pair instead.
void Collider::reflect(ClassBuilder<Collider>& c) {
  c.field("radius", &Collider::radius, kSize)
      .field("size", &Collider::size, kSize)
      .field("offset", &Collider::offset, kExtent)
      .field("angle", &Collider::angle)
      .field("density", &Collider::density, kNotNegative)
      .field("friction", &Collider::friction, kNotNegative)
      .field("restitution", &Collider::restitution, kNotNegative)
      .field("sensor", &Collider::sensor)
      .field("category", &Collider::category, kBits)
      .field("mask", &Collider::mask, kBits)
      .compact(write_collider, read_collider);
}

// The keys listed beside each loader are the ones it reads itself, beyond the reflected fields; a
// key added to a loader belongs here too.
void add_physics_json_readers(JsonReaders& readers) {
  readers.add(load_body, {"type"}).add(load_collider, {"shape", "points"});
}

}  // namespace kb
