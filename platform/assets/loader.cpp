/*
 * Builds live scene objects from JSON documents. FileLoader gathers prefab specs and templates,
 * builds each prefab, then the scene's objects and levels; build() makes one object and calls
 * itself for its map and children. Components are only created on the way: their JSON waits in
 * pending_ until resolve_pending() sets fields and runs readers, when the ids they may name exist.
 * pending_ holds bare pointers into documents and contexts, so these must stay in place until it
 * has been worked off.
 */
#include "platform/assets/loader.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/assets/json_text.hpp"
#include "platform/assets/levels.hpp"
#include "platform/assets/templates.hpp"

namespace kb {

using nlohmann::json;

const JsonReader* JsonReaders::find(std::type_index type) const {
  const auto it = readers_.find(type);
  return it == readers_.end() ? nullptr : &it->second;
}

// Writes through a bare address, so field.kind must match the member's real type: each case casts
// to it without a check. The range applies to numbers and vectors only; a null reference stores a
// null pointer.
void set_field(Component& component, const FieldInfo& field, const json& value,
               const LoadContext& ctx) {
  void* address = field.address(component);
  const std::string& name = field.name;
  switch (field.kind) {
    case FieldKind::Float:
      *static_cast<float*>(address) = json_float(value, ctx, name, field.range);
      break;
    case FieldKind::Int:
      *static_cast<int*>(address) = json_int(value, ctx, name, field.range);
      break;
    case FieldKind::Bool:
      *static_cast<bool*>(address) = json_bool(value, ctx, name);
      break;
    case FieldKind::Vec2:
      *static_cast<Vec2*>(address) = json_vec2(value, ctx, name, field.range);
      break;
    case FieldKind::Vec3:
      *static_cast<Vec3*>(address) = json_vec3(value, ctx, name, field.range);
      break;
    case FieldKind::String:
      *static_cast<std::string*>(address) = json_string(value, ctx, name);
      break;
    case FieldKind::Object:
      *static_cast<GameObject**>(address) = ctx.resolve(value, name);
      break;
    case FieldKind::Transform: {
      GameObject* o = ctx.resolve(value, name);
      *static_cast<Transform**>(address) = o ? &o->transform() : nullptr;
      break;
    }
    // An object without a fitting component is an error, so that a mistaken reference does not
    // pass for an intended null.
    case FieldKind::ComponentRef: {
      GameObject* o = ctx.resolve(value, name);
      Component* c = o ? field.find_component(*o) : nullptr;
      if (o && !c)
        ctx.fail(name, "'" + excerpt(o->path()) + "' has no component of the needed kind");
      *static_cast<Component**>(address) = c;
      break;
    }
    // The list replaces what the field held. One reference with a "*" may add several objects or
    // none; a null entry adds a null pointer.
    case FieldKind::ObjectArray: {
      if (!value.is_array()) ctx.fail(name, "expected a list of object references");
      auto& list = *static_cast<std::vector<GameObject*>*>(address);
      list.clear();
      for (const json& ref : value)
        for (GameObject* o : ctx.resolve_all(ref, name)) list.push_back(o);
      break;
    }
  }
}

// ---- The loader ----

namespace {

// A scale beyond this makes a prefab, authored one unit across, larger than any level.
constexpr Range kScale{-1e4, 1e4};

// "template" and "with" are absent because build() expands a placement before it checks keys.
const std::set<std::string> kObjectKeys = {"id",       "name",     "tag",   "active",
                                           "position", "rotation", "scale", "components",
                                           "children", "prefab",   "map",   "path"};

// The deepest an object may sit below its top-level object, and the deepest prefabs may be
// built inside one another.
constexpr int kMaxObjectNesting = 64;

// The objects from `parent` up to its top-level object (0 for none).
int levels_above(const GameObject* parent) {
  int levels = 0;
  for (; parent; parent = parent->parent()) ++levels;
  return levels;
}

// The levels of a tree, itself included. Every tree built here keeps to kMaxObjectNesting, so
// this recursion stays shallow.
int height(const GameObject& root) {
  int below = 0;
  for (const GameObject* child : root.children()) below = std::max(below, height(*child));
  return below + 1;
}

// Counts the builds under way while one is.
class Nesting {
 public:
  // The pre-increment yields the counter itself, so depth_ refers to the caller's variable and the
  // destructor lowers it again, also when a build throws.
  explicit Nesting(int& depth) : depth_(++depth) {}
  ~Nesting() { --depth_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  int& depth_;
};

// Serves one load. It owns the prefab, map and expanded JSON that its pointers lead to, but
// borrows the scene document and the options, which must live until load() returns.
class FileLoader {
 public:
  FileLoader(Scene& scene, std::filesystem::path base_dir, const LoadOptions& options)
      : scene_(scene), base_dir_(std::move(base_dir)), options_(options) {}

  // All prefab specs and templates are gathered before the first build, because a prefab may use
  // any of them. A failure while building or resolving throws before a root is attached.
  void load(const json& doc, const std::string& file_name) {
    LoadContext& ctx = new_context(file_name, nullptr);
    if (!doc.is_object()) ctx.fail("", "expected a JSON object at the top");
    static const std::set<std::string> kTopKeys = {"prefab_files",   "prefabs", "templates",
                                                   "template_files", "objects", "levels"};
    for (const auto& [key, value] : doc.items())
      if (!kTopKeys.count(key)) ctx.fail(key, "unknown top-level key");
    if (doc.contains("prefab_files")) {
      for (const json& f : doc["prefab_files"]) {
        const std::filesystem::path path = base_dir_ / json_string(f, ctx, "prefab_files");
        prefab_docs_.push_back(read_json_file(path, "prefab"));
        add_prefab_specs(prefab_docs_.back(), path.string());
      }
    }
    if (doc.contains("prefabs")) add_prefab_specs(doc, file_name);
    if (doc.contains("template_files")) {
      if (!doc["template_files"].is_array()) ctx.fail("template_files", "expected a list of files");
      for (const json& f : doc["template_files"]) {
        const std::filesystem::path path = base_dir_ / json_string(f, ctx, "template_files");
        const json templates = read_json_file(path, "template");
        LoadContext& file_ctx = new_context(path.string(), nullptr);
        if (!templates.is_object() || !templates.contains("templates") || templates.size() != 1)
          file_ctx.fail("", "expected {\"templates\": {...}}");
        templates_.add(templates["templates"], file_ctx);
      }
    }
    if (doc.contains("templates")) templates_.add(doc["templates"], ctx);
    // Every prefab is built, used or not, so that its faults show at load.
    for (const auto& entry : prefab_specs_) prefab(entry.first);
    std::vector<GameObject*> roots;
    if (doc.contains("objects")) {
      if (!doc["objects"].is_array()) ctx.fail("objects", "expected a list of objects");
      for (const json& spec : doc["objects"]) roots.push_back(&build(spec, ctx, nullptr, false));
    }
    // The placement moves into expanded_ first, because pending_ may point into it after this loop
    // has ended.
    for (json& level : level_placements(doc, ctx)) {
      expanded_.push_back(std::move(level));
      roots.push_back(&build(expanded_.back(), ctx, nullptr, false));
    }
    // Every id of the scene file is registered by now, so an object may refer to one that comes
    // later in the list.
    resolve_pending();
    for (GameObject* root : roots) scene_.attach(*root);
  }

 private:
  struct Pending {
    Component* component;
    const ClassInfo* info;
    const json* spec;
    LoadContext* ctx;
    GameObject* object;
  };
  struct PrefabSpec {
    const json* spec;
    std::string file;
  };

  // Contexts live on the heap, so pointers to them survive the growth of contexts_. find_prefab
  // captures the loader, which lets a "prefab:" reference start the build of a prefab not yet
  // made.
  LoadContext& new_context(const std::string& file, const LoadContext* parent) {
    contexts_.push_back(std::make_unique<LoadContext>(scene_, file));
    LoadContext& ctx = *contexts_.back();
    ctx.parent = parent;
    ctx.find_prefab = [this](const std::string& name) { return prefab(name); };
    return ctx;
  }

  // Stores pointers into `doc`, which must outlive the load. A name may be defined only once
  // across all files; the probe context serves just for messages.
  void add_prefab_specs(const json& doc, const std::string& file) {
    LoadContext probe(scene_, file);
    if (!doc.contains("prefabs") || !doc["prefabs"].is_object())
      probe.fail("prefabs", "expected an object of named prefabs");
    for (const auto& [name, spec] : doc["prefabs"].items()) {
      if (prefab_specs_.count(name))
        probe.fail("prefabs", "prefab '" + excerpt(name) + "' defined twice");
      prefab_specs_[name] = {&spec, file};
    }
  }

  // Builds a prefab when it is first asked for, so the order of definitions does not matter. An
  // unknown name gives null, for the caller to report.
  GameObject* prefab(const std::string& name) {
    if (GameObject* t = scene_.find_template(name)) return t;
    auto it = prefab_specs_.find(name);
    if (it == prefab_specs_.end()) return nullptr;
    // If A contains B and B contains A, the second request for A finds its name still in building_
    // and ends the recursion with an error.
    if (!building_.insert(name).second)
      throw LoadError(it->second.file + ": prefab '" + excerpt(name) + "' contains itself");
    // A prefab is complete (fields and references set) before anything copies it.
    LoadContext& ctx = new_context(it->second.file, nullptr);
    std::vector<Pending> outer;
    // Sets aside the components waiting in the surrounding build, whose references may name
    // objects that do not exist yet. The swap leaves the elements in place, so a resolve_pending()
    // loop that came here through a "prefab:" reference goes on over them after the swap back.
    std::swap(outer, pending_);
    GameObject& root = build(*it->second.spec, ctx, nullptr, true);
    if (!it->second.spec->contains("name")) root.set_name(name);
    resolve_pending();
    std::swap(outer, pending_);
    scene_.add_template_root(root, name);
    building_.erase(name);
    return &root;
  }

  // Makes or finds the object of one spec and applies the spec's keys to it. Until the object
  // exists, messages name the parent. The current object is set again after the children, whose
  // builds change it.
  GameObject& build(const json& spec, LoadContext& ctx, GameObject* parent, bool as_template) {
    ctx.set_current(parent);
    // Prefabs are built inside the objects that use them: this bounds the recursion that the
    // nesting limit of one file does not.
    const Nesting nesting(building_depth_);
    // A placement counts twice, for itself and for the spec it expands to: placed at the top
    // level, its object is built at depth 2. The limit thus also stops a template whose object
    // places the same template again.
    if (building_depth_ > kMaxObjectNesting)
      ctx.fail("prefab", "objects, maps and prefabs nest deeper than " +
                             std::to_string(kMaxObjectNesting) + " levels");
    if (!spec.is_object())
      ctx.fail("", "expected an object description, got " + excerpt_json(spec));
    // The expanded spec is stored because pending_ will point into it. It may itself be a
    // placement, which the nested call expands in turn.
    if (Templates::is_placement(spec)) {
      expanded_.push_back(templates_.expand(spec, ctx));
      return build(expanded_.back(), ctx, parent, as_template);
    }
    GameObject& object = spec.contains("path") ? existing(spec, ctx, parent)
                                               : create(spec, ctx, parent, as_template);
    ctx.set_current(&object);
    for (const auto& [key, value] : spec.items())
      if (!kObjectKeys.count(key)) ctx.fail(key, "unknown key of an object");
    // The id belongs to the context of the file being read. A prefab is built with its own
    // context, so the scene that uses it does not see the ids written inside.
    if (spec.contains("id")) ctx.add_id(json_string(spec["id"], ctx, "id"), object);
    apply_placement(spec, ctx, object);
    if (spec.contains("components")) add_components(spec["components"], ctx, object);
    // The map first: the object's own children entries may edit what the map brought.
    if (spec.contains("map")) build_map(spec["map"], ctx, object, as_template);
    if (spec.contains("children")) {
      for (const json& child : spec["children"]) build(child, ctx, &object, as_template);
      ctx.set_current(&object);
    }
    return object;
  }

  // A child entry with a "path" edits an object that a prefab already brought along.
  GameObject& existing(const json& spec, LoadContext& ctx, GameObject* parent) {
    const std::string path = json_string(spec["path"], ctx, "path");
    if (!parent) ctx.fail("path", "only a child entry can name an existing object");
    GameObject& object = ctx.descend(*parent, path, "path");
    if (spec.contains("prefab")) ctx.fail("prefab", "an edited object cannot take a prefab");
    return object;
  }

  GameObject& create(const json& spec, LoadContext& ctx, GameObject* parent, bool as_template) {
    if (spec.contains("prefab")) {
      const std::string name = json_string(spec["prefab"], ctx, "prefab");
      GameObject* tmpl = prefab(name);
      if (!tmpl) ctx.fail("prefab", "no prefab named '" + excerpt(name) + "'");
      // The copy adds the prefab's whole height at once. With 60 levels above, a prefab 4 levels
      // high makes 64 and fits; one of 5 levels is refused.
      if (levels_above(parent) + height(*tmpl) > kMaxObjectNesting)
        ctx.fail("prefab", "prefab '" + excerpt(name) + "' would nest objects deeper than " +
                               std::to_string(kMaxObjectNesting) + " levels");
      return scene_.copy(*tmpl, parent, as_template);
    }
    const std::string name = spec.contains("name") ? json_string(spec["name"], ctx, "name") : "";
    // A single object adds one level, so 63 above it are allowed and 64 are not.
    if (levels_above(parent) >= kMaxObjectNesting)
      ctx.fail("children",
               "objects nest deeper than " + std::to_string(kMaxObjectNesting) + " levels");
    return as_template ? scene_.create_template(name, parent) : scene_.create(name, parent);
  }

  // Touches only what the spec names, so a prefab's copy or an edited object keeps its other
  // values.
  void apply_placement(const json& spec, LoadContext& ctx, GameObject& object) {
    if (spec.contains("name")) object.set_name(json_string(spec["name"], ctx, "name"));
    if (spec.contains("tag")) object.set_tag(json_string(spec["tag"], ctx, "tag"));
    if (spec.contains("active")) object.set_active(json_bool(spec["active"], ctx, "active"));
    Transform& t = object.transform();
    if (spec.contains("position"))
      t.set_local_position(json_vec3(spec["position"], ctx, "position"));
    if (spec.contains("rotation"))
      t.set_local_rotation(json_float(spec["rotation"], ctx, "rotation"));
    if (spec.contains("scale")) t.set_local_scale(json_vec3(spec["scale"], ctx, "scale", kScale));
  }

  // Only finds or creates the components; their fields wait in pending_, because a reference may
  // name an object that is built later.
  void add_components(const json& list, LoadContext& ctx, GameObject& object) {
    if (!list.is_array()) ctx.fail("components", "expected a list of components");
    for (const json& c : list) {
      if (!c.is_object() || !c.contains("class"))
        ctx.fail("components", "each component needs a \"class\"");
      const std::string cls = json_string(c["class"], ctx, "class");
      const ClassInfo* info = registry_of(scene_).find(cls);
      if (!info) ctx.fail("class", "unknown class '" + excerpt(cls) + "'");
      // A prefab instance sets the fields of the component it already has.
      Component* component = nullptr;
      // The exact class must match: typeid gives the component's real type, so one of a derived
      // class does not count. The loop has no break, so of several matches the last is used.
      for (const auto& existing : object.components())
        if (const Component& e = *existing; std::type_index(typeid(e)) == info->type)
          component = existing.get();
      if (!component) component = &object.add(info->create());
      pending_.push_back({component, info, &c, &ctx, &object});
    }
  }

  // Ids used in the map are looked up there first, then in the file that names it. That file does
  // not see the map's ids and reaches its objects by path.
  void build_map(const json& ref, LoadContext& ctx, GameObject& object, bool as_template) {
    const std::string file = json_string(ref, ctx, "map");
    if (!options_.map_reader) ctx.fail("map", "no reader for maps is set up");
    // Relative to base_dir_, also when a prefab file names the map.
    const std::filesystem::path path = base_dir_ / file;
    map_docs_.push_back(options_.map_reader(path));
    if (options_.on_map) options_.on_map(object, path);
    LoadContext& map_ctx = new_context(path.string(), &ctx);
    for (const json& spec : map_docs_.back()) build(spec, map_ctx, &object, as_template);
    ctx.set_current(&object);
  }

  // Takes fields from the keys of each spec, leaving out "class" and those its reader claims.
  // Entries run in build order, so when a map brings a component and a "path" entry under
  // "children" sets it again, the later value stands.
  void resolve_pending() {
    for (const Pending& p : pending_) {
      p.ctx->set_current(p.object);
      const JsonReader* reader = options_.readers.find(p.info->type);
      // What a reader reads must reach the page too, through the compact form.
      if (reader && !p.info->write_compact)
        throw std::logic_error("class " + p.info->name + " reads content with no compact form");
      for (const auto& [key, value] : p.spec->items()) {
        if (key == "class") continue;
        if (reader &&
            std::find(reader->keys.begin(), reader->keys.end(), key) != reader->keys.end())
          continue;
        const FieldInfo* field = p.info->field(key);
        if (!field)
          p.ctx->fail(key, "class " + p.info->name + " has no field '" + excerpt(key) + "'");
        set_field(*p.component, *field, value, *p.ctx);
      }
      // Runs after the fields, so the reader finds them set, and even when none of its keys is
      // present.
      if (reader) reader->read(*p.component, *p.spec, *p.ctx);
    }
    pending_.clear();
  }

  Scene& scene_;
  std::filesystem::path base_dir_;
  const LoadOptions& options_;
  std::vector<std::unique_ptr<LoadContext>> contexts_;
  std::deque<json> prefab_docs_;  // a deque keeps the specs in place as it grows
  std::deque<json> map_docs_;
  std::deque<json> expanded_;  // placed templates, kept as long as the specs in pending_
  Templates templates_;
  std::map<std::string, PrefabSpec> prefab_specs_;
  // Names of prefabs whose build has begun but not ended.
  std::set<std::string> building_;
  // Runs on across prefabs, maps and templates, unlike levels_above(), which counts the objects of
  // one tree.
  int building_depth_ = 0;
  std::vector<Pending> pending_;
};

}  // namespace

// Makes a failed load end in a LoadError. One that already is a LoadError passes unchanged, and
// its handler must come first because it is a std::exception too. Anything else, such as a type
// error of the JSON library, gets the file name put before it.
void load_scene_json(Scene& scene, const json& doc, const std::string& file_name,
                     const std::filesystem::path& base_dir, const LoadOptions& options) {
  FileLoader loader(scene, base_dir, options);
  try {
    loader.load(doc, file_name);
  } catch (const LoadError&) {
    throw;
  } catch (const std::exception& e) {
    throw LoadError(file_name + ": " + e.what());
  }
}

// The scene's own directory becomes the base for the files it names.
void load_scene(Scene& scene, const std::filesystem::path& file, const LoadOptions& options) {
  load_scene_json(scene, read_json_file(file, "scene"), file.string(), file.parent_path(), options);
}

}  // namespace kb
