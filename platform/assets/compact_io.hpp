// The bytes of a compact scene: a writer and a reader of numbers, strings and objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/math.hpp"

// Numbers keep their exact bits, objects go by their place in the form (platform/assets/
// compact.hpp). Components whose content is more than their fields write and read the rest
// through these.

namespace kb {

class GameObject;

class CompactWriter {
 public:
  // Objects are written as their places in the form: every one that a reference may name.
  explicit CompactWriter(std::unordered_map<const GameObject*, std::uint32_t> places)
      : places_(std::move(places)) {}

  void u32(std::uint32_t value);
  void f32(float value);
  void boolean(bool value) { u32(value ? 1 : 0); }
  void vec2(Vec2 v);
  void vec3(Vec3 v);
  void color(Color c);
  void string(std::string_view text);
  // Null, or an object of the scene; one that is not in the form is a fault of the caller.
  void object(const GameObject* object);

  const std::string& bytes() const { return bytes_; }

 private:
  std::unordered_map<const GameObject*, std::uint32_t> places_;
  std::string bytes_;
};

// Reads what a CompactWriter wrote. Bytes that end early or name no object throw LoadError
// naming the file.
class CompactReader {
 public:
  CompactReader(std::string_view bytes, std::string file) : bytes_(bytes), file_(std::move(file)) {}

  // The objects that object() hands out, in the form's order.
  void set_objects(std::vector<GameObject*> objects) { objects_ = std::move(objects); }

  std::uint32_t u32();
  // A count of items that each take at least `item_bytes`: more than the bytes left is a fault.
  std::uint32_t count(std::size_t item_bytes = 4);
  float f32();
  bool boolean() { return u32() != 0; }
  Vec2 vec2();
  Vec3 vec3();
  Color color();
  std::string string();
  GameObject* object();
  // One of `choices` values, numbered from 0.
  std::uint32_t choice(std::uint32_t choices, const char* what);

  bool at_end() const { return at_ == bytes_.size(); }
  [[noreturn]] void fail(const std::string& message) const;

 private:
  std::string_view bytes_;
  std::string file_;
  std::size_t at_ = 0;
  std::vector<GameObject*> objects_;
};

}  // namespace kb
