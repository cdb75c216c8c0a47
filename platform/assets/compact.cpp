/*
 * Turns a loaded scene into one string of bytes and builds a scene back from such bytes. Both
 * directions walk the same sequence: magic, level plan, class table, object counts, object
 * headers, template roots, then the component contents. Nothing in the bytes says what comes next,
 * so a change to one side needs the same change on the other, and a new number in the magic.
 * Headers come before contents because a field may refer to an object that stands later in the
 * form.
 */
#include "platform/assets/compact.hpp"

#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/assets/compact_io.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/assets/read.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

namespace {

// The scale the loader allows an object (platform/assets/loader.cpp).
constexpr Range kScale{-1e4, 1e4};

// The first bytes of every compact form; the number changes whenever the layout does. The level
// plan follows.
constexpr std::string_view kMagic = "knockball-compact 1\n";

// Checks the magic and returns the bytes behind it. Input shorter than the magic gives a short
// piece that fails the comparison, so it ends in the same LoadError.
std::string_view after_magic(std::string_view bytes, const std::string& file_name) {
  if (bytes.substr(0, kMagic.size()) != kMagic)
    throw LoadError(file_name + ": not a compact scene of this version of the game");
  // Readers start here, so the byte positions in their messages leave out the magic: its 20
  // characters make "at byte 0" the file's byte 20.
  return bytes.substr(kMagic.size());
}

// Templates first, then live objects, each in scene order: a parent always comes before its
// children.
std::vector<const GameObject*> objects_in_order(const Scene& scene) {
  std::vector<const GameObject*> all;
  // The form does not mark templates one by one. The reader knows them by their place, below the
  // template count, so they must stay in front.
  for (const auto& t : scene.templates()) all.push_back(t.get());
  for (const auto& o : scene.objects()) all.push_back(o.get());
  return all;
}

// A class's fields by name and kind: a form read by a game whose classes differ is refused
// rather than misread.
std::string field_signature(const ClassInfo& info) {
  // The order of the fields counts too, since their values are written without names. Ranges are
  // left out: a changed range does not refuse a form here, but its values are checked against the
  // new range as they are read.
  std::string text;
  for (const FieldInfo& f : info.fields) text += f.name + ":" + to_string(f.kind) + ";";
  return text;
}

// Writes one field's value without its name or kind; read_field must take the same bytes for each
// kind. The const_cast is there because address() takes a mutable component, and the value is only
// read through it.
void write_field(const Component& component, const FieldInfo& field, CompactWriter& out) {
  const void* address = field.address(const_cast<Component&>(component));
  switch (field.kind) {
    case FieldKind::Float:
      out.f32(*static_cast<const float*>(address));
      break;
    case FieldKind::Int:
      // A negative number goes through as its unsigned pattern, -1 as 0xFFFFFFFF, and read_field
      // casts it back.
      out.u32(static_cast<std::uint32_t>(*static_cast<const int*>(address)));
      break;
    case FieldKind::Bool:
      out.boolean(*static_cast<const bool*>(address));
      break;
    case FieldKind::Vec2:
      out.vec2(*static_cast<const Vec2*>(address));
      break;
    case FieldKind::Vec3:
      out.vec3(*static_cast<const Vec3*>(address));
      break;
    case FieldKind::String:
      out.string(*static_cast<const std::string*>(address));
      break;
    case FieldKind::Object:
      out.object(*static_cast<GameObject* const*>(address));
      break;
    case FieldKind::Transform: {
      const Transform* t = *static_cast<Transform* const*>(address);
      // A transform is stored as the object it belongs to, and a null one as the null object.
      out.object(t ? &t->object() : nullptr);
      break;
    }
    case FieldKind::ComponentRef: {
      const Component* c = *static_cast<Component* const*>(address);
      // Only the owning object is stored. The reader finds the component on it again through the
      // field's find_component.
      out.object(c ? &c->object() : nullptr);
      break;
    }
    case FieldKind::ObjectArray: {
      const auto& list = *static_cast<const std::vector<GameObject*>*>(address);
      out.u32(static_cast<std::uint32_t>(list.size()));
      for (const GameObject* o : list) out.object(o);
      break;
    }
  }
}

// A number of a field within the range its content may give it, as the loader holds it to.
float in_range(float value, const FieldInfo& field, const CompactReader& in) {
  if (!field.range.contains(value))
    in.fail("field '" + field.name + "': " + number_text(value) + " is outside " +
            number_text(field.range.min) + " to " + number_text(field.range.max));
  return value;
}

// Mirrors write_field kind by kind. References are looked up among the objects already created, so
// this can run only after set_objects.
void read_field(Component& component, const FieldInfo& field, CompactReader& in) {
  void* address = field.address(component);
  switch (field.kind) {
    case FieldKind::Float:
      *static_cast<float*>(address) = in_range(in.f32(), field, in);
      break;
    case FieldKind::Int: {
      const int value = static_cast<int>(in.u32());
      // Called for its check alone. The float it returns is dropped, since a float cannot hold
      // every int: 16777217 would come back as 16777216.
      in_range(static_cast<float>(value), field, in);
      *static_cast<int*>(address) = value;
      break;
    }
    case FieldKind::Bool:
      *static_cast<bool*>(address) = in.boolean();
      break;
    case FieldKind::Vec2: {
      // One range holds for both axes, each checked by itself.
      const Vec2 v = in.vec2();
      *static_cast<Vec2*>(address) = {in_range(v.x, field, in), in_range(v.y, field, in)};
      break;
    }
    case FieldKind::Vec3: {
      const Vec3 v = in.vec3();
      *static_cast<Vec3*>(address) = {in_range(v.x, field, in), in_range(v.y, field, in),
                                      in_range(v.z, field, in)};
      break;
    }
    case FieldKind::String:
      *static_cast<std::string*>(address) = in.string();
      break;
    case FieldKind::Object:
      *static_cast<GameObject**>(address) = in.object();
      break;
    case FieldKind::Transform: {
      GameObject* o = in.object();
      *static_cast<Transform**>(address) = o ? &o->transform() : nullptr;
      break;
    }
    case FieldKind::ComponentRef: {
      GameObject* o = in.object();
      // A null object leaves the reference null, but an object without the wanted component is
      // refused rather than quietly read as null.
      Component* c = o ? field.find_component(*o) : nullptr;
      if (o && !c) in.fail("field '" + field.name + "': the object has no such component");
      *static_cast<Component**>(address) = c;
      break;
    }
    case FieldKind::ObjectArray: {
      auto& list = *static_cast<std::vector<GameObject*>*>(address);
      // Each entry is one 4-byte place, the size count() assumes by default, so a damaged length
      // fails before it can ask for a huge list.
      list.resize(in.count());
      for (GameObject*& o : list) o = in.object();
      break;
    }
  }
}

// Writes one scene once: the output collects in out_, so a second call of write() would add to the
// first one's bytes.
class CompactSceneWriter {
 public:
  explicit CompactSceneWriter(const Scene& scene)
      : scene_(scene), all_(objects_in_order(scene)), out_(places(all_)) {}

  std::string write(const LevelPlan& plan) {
    out_.u32(static_cast<std::uint32_t>(plan.count));
    out_.u32(static_cast<std::uint32_t>(plan.second_season));
    std::vector<const ClassInfo*> classes;
    // Classes are numbered as they are first met. Components of classes A, B, A give A the number
    // 0 and B the number 1; the second A is not inserted and adds nothing to the table.
    std::unordered_map<const ClassInfo*, std::uint32_t> class_index;
    for (const GameObject* o : all_)
      for (const auto& c : o->components()) {
        const ClassInfo& info = registry_of(scene_).of(*c);
        if (class_index.emplace(&info, classes.size()).second) classes.push_back(&info);
      }
    out_.u32(static_cast<std::uint32_t>(classes.size()));
    for (const ClassInfo* info : classes) {
      out_.string(info->name);
      out_.string(field_signature(*info));
    }
    out_.u32(static_cast<std::uint32_t>(scene_.templates().size()));
    out_.u32(static_cast<std::uint32_t>(scene_.objects().size()));
    // Every header goes out before any contents, so the reader has all the objects when it meets
    // the first reference.
    for (const GameObject* o : all_) header(*o, class_index);
    template_roots();
    for (const GameObject* o : all_)
      for (const auto& c : o->components()) body(*c);
    return std::string(kMagic) + out_.bytes();
  }

 private:
  // Gives each object its index in the list, from 0. CompactWriter::object adds 1, as 0 stands for
  // null there.
  static std::unordered_map<const GameObject*, std::uint32_t> places(
      const std::vector<const GameObject*>& all) {
    std::unordered_map<const GameObject*, std::uint32_t> map;
    for (std::size_t i = 0; i < all.size(); ++i) map[all[i]] = static_cast<std::uint32_t>(i);
    return map;
  }

  void header(const GameObject& o,
              const std::unordered_map<const ClassInfo*, std::uint32_t>& class_index) {
    out_.string(o.name());
    out_.string(o.tag());
    out_.boolean(o.active_self());
    // The parent is already listed, so its place is lower than this object's own. A top-level
    // object writes 0.
    out_.object(o.parent());
    const Transform& t = o.transform();
    out_.vec3(t.local_position());
    out_.f32(t.local_rotation());
    out_.vec3(t.local_scale());
    out_.u32(static_cast<std::uint32_t>(o.components().size()));
    // Only the class numbers stand here, enough for the reader to create the components. Their
    // contents follow in body(), in this same order.
    for (const auto& c : o.components()) out_.u32(class_index.at(&registry_of(scene_).of(*c)));
  }

  // By the names prefabs are found by, which may differ from their roots' own: in name order,
  // so that the same scene always makes the same bytes.
  void template_roots() {
    std::map<std::string, const GameObject*> roots(scene_.template_roots().begin(),
                                                   scene_.template_roots().end());
    out_.u32(static_cast<std::uint32_t>(roots.size()));
    for (const auto& [name, root] : roots) {
      out_.string(name);
      out_.object(root);
    }
  }

  // Reflected fields first, then whatever the class adds through its own hook. The reader calls
  // read_compact at the same point, and it must take exactly the bytes write_compact wrote.
  void body(const Component& c) {
    const ClassInfo& info = registry_of(scene_).of(c);
    for (const FieldInfo& f : info.fields) write_field(c, f, out_);
    if (info.write_compact) info.write_compact(c, out_);
  }

  const Scene& scene_;
  // Must stay declared before out_, which is built from this list: members are initialised in the
  // order of declaration.
  std::vector<const GameObject*> all_;
  CompactWriter out_;
};

// Builds the objects in a first pass and fills their components in a second. A failure throws
// midway and leaves what was created so far in the scene.
class CompactSceneReader {
 public:
  CompactSceneReader(Scene& scene, std::string_view bytes, const std::string& file)
      : scene_(scene), in_(bytes, file) {}

  void read() {
    in_.u32();  // the level plan, which the classes were made for
    in_.u32();
    classes();
    const std::uint32_t templates = in_.count();
    const std::uint32_t objects = in_.count();
    for (std::uint32_t i = 0; i < templates + objects; ++i) header(i < templates);
    // From here on object() can resolve references; before this, any place but 0 would fail.
    in_.set_objects(all_);
    template_roots();
    // Components come in the order the headers created them, which is the order their contents
    // were written in.
    for (const auto& [component, info] : components_) {
      for (const FieldInfo& f : info->fields) read_field(*component, f, in_);
      if (info->read_compact) info->read_compact(*component, in_);
    }
    if (!in_.at_end()) in_.fail("bytes after the scene");
    // Only live objects without a parent are attached, and only once all fields are read and the
    // bytes have ended where they should. Templates, at the front of the list, are passed over.
    for (std::size_t i = templates; i < all_.size(); ++i)
      if (!all_[i]->parent()) scene_.attach(*all_[i]);
  }

 private:
  void classes() {
    // An entry is two strings, each with a length of 4 bytes, hence at least 8 bytes.
    for (std::uint32_t n = in_.count(8); n > 0; --n) {
      const std::string name = in_.string();
      const ClassInfo* info = registry_of(scene_).find(name);
      if (!info) in_.fail("unknown class '" + excerpt(name) + "'");
      if (in_.string() != field_signature(*info))
        in_.fail("class " + name + " has other fields in this game: make the form again");
      classes_.push_back(info);
    }
  }

  void header(bool is_template) {
    const std::string name = in_.string();
    const std::string tag = in_.string();
    const bool active = in_.boolean();
    // Read as a plain number because object() has no list yet. Places count from 1: with two
    // objects read so far, the third may name 0 for no parent, 1 or 2. A template's parent must be
    // a template, and a live object's a live one.
    const std::uint32_t parent = in_.u32();
    if (parent > all_.size() || (parent > 0 && all_[parent - 1]->is_template() != is_template))
      in_.fail("object '" + excerpt(name) + "' has a parent that is not before it");
    GameObject* up = parent ? all_[parent - 1] : nullptr;
    GameObject& o = is_template ? scene_.create_template(name, up) : scene_.create(name, up);
    o.set_tag(tag);
    o.set_active(active);
    Transform& t = o.transform();
    t.set_local_position(placement(in_.vec3(), Range{}));
    // The angle travels as the x of a vector so that it passes the same check as the other
    // numbers.
    t.set_local_rotation(placement(Vec3{in_.f32(), 0, 0}, Range{}).x);
    t.set_local_scale(placement(in_.vec3(), kScale));
    for (std::uint32_t n = in_.count(); n > 0; --n) {
      const std::uint32_t index = in_.u32();
      if (index >= classes_.size()) in_.fail("a component of an unknown class");
      // The component is empty at this point; it is noted with its class for read() to fill later.
      components_.emplace_back(&o.add(classes_[index]->create()), classes_[index]);
    }
    all_.push_back(&o);
  }

  // An object's placement within what the loader holds content files to.
  Vec3 placement(Vec3 v, Range range) const {
    if (!range.contains(v.x) || !range.contains(v.y) || !range.contains(v.z))
      in_.fail("a placement out of range");
    return v;
  }

  // Each entry takes at least 8 bytes, a name's length and a place. A null, a live object or a
  // child is refused as a root.
  void template_roots() {
    for (std::uint32_t n = in_.count(8); n > 0; --n) {
      const std::string name = in_.string();
      GameObject* root = in_.object();
      if (!root || !root->is_template() || root->parent())
        in_.fail("template '" + excerpt(name) + "' is not a top-level template");
      scene_.add_template_root(*root, name);
    }
  }

  Scene& scene_;
  CompactReader in_;
  std::vector<const ClassInfo*> classes_;
  // The object at place p of the form is at index p - 1.
  std::vector<GameObject*> all_;
  std::vector<std::pair<Component*, const ClassInfo*>> components_;
};

}  // namespace

std::string write_compact_scene(const Scene& scene, const LevelPlan& plan) {
  return CompactSceneWriter(scene).write(plan);
}

// Reads just the two numbers after the magic and builds nothing, so it can run before the classes
// are registered.
LevelPlan compact_scene_plan(std::string_view bytes, const std::string& file_name) {
  CompactReader in(after_magic(bytes, file_name), file_name);
  LevelPlan plan;
  plan.count = static_cast<int>(in.u32());
  plan.second_season = static_cast<int>(in.u32());
  // The casts can give negative numbers, 0xFFFFFFFF becoming -1, so both ends are checked. With a
  // count of 10, a second_season from 0 to 10 passes.
  if (plan.count < 0 || plan.count > kMaxLevels || plan.second_season < 0 ||
      plan.second_season > plan.count)
    in.fail("a level plan of " + std::to_string(plan.count) + " levels, the second season from " +
            std::to_string(plan.second_season));
  return plan;
}

void load_compact_scene(Scene& scene, std::string_view bytes, const std::string& file_name) {
  CompactSceneReader(scene, after_magic(bytes, file_name), file_name).read();
}

// The comparison is exact: "scene.COMPACT" does not match, nor does a file named just ".compact",
// which has no extension.
bool is_compact_scene_file(const std::filesystem::path& file) {
  return file.extension() == ".compact";
}

}  // namespace kb
