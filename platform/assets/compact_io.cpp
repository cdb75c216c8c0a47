/*
 * Stores every value as 32-bit words, apart from the characters of strings, and reads them back
 * from a moving position. Each read goes through u32(), which checks the bytes left before it
 * advances, and string() checks its length the same way. Neither side records types, so reads must
 * follow the order of the writes.
 */
#include "platform/assets/compact_io.hpp"

#include <cstring>
#include <stdexcept>

#include "platform/assets/read.hpp"

namespace kb {

// ---- CompactWriter ----

void CompactWriter::u32(std::uint32_t value) {
  // The lowest byte goes first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8)
    bytes_.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void CompactWriter::f32(float value) {
  std::uint32_t bits = 0;
  // Copies the bits, where a cast would round the value to a whole number.
  std::memcpy(&bits, &value, sizeof bits);
  u32(bits);
}

void CompactWriter::vec2(Vec2 v) {
  f32(v.x);
  f32(v.y);
}

void CompactWriter::vec3(Vec3 v) {
  f32(v.x);
  f32(v.y);
  f32(v.z);
}

void CompactWriter::color(Color c) {
  f32(c.r);
  f32(c.g);
  f32(c.b);
  f32(c.a);
}

void CompactWriter::string(std::string_view text) {
  u32(static_cast<std::uint32_t>(text.size()));
  bytes_.append(text);
}

void CompactWriter::object(const GameObject* object) {
  if (!object) {
    u32(0);
    return;
  }
  auto it = places_.find(object);
  if (it == places_.end()) throw std::logic_error("a reference to an object outside the scene");
  // Shifted by one to keep 0 for null: the first object is written as 1.
  u32(it->second + 1);
}

// ---- CompactReader ----

void CompactReader::fail(const std::string& message) const {
  throw LoadError(file_ + ": at byte " + std::to_string(at_) + ": " + message);
}

std::uint32_t CompactReader::u32() {
  if (bytes_.size() - at_ < 4) fail("the file ends early");
  std::uint32_t value = 0;
  // The step through unsigned char matters: where char is signed, a byte 0xFF would otherwise
  // widen to 0xFFFFFFFF and spoil the higher bytes.
  for (std::size_t i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
  at_ += 4;
  return value;
}

std::uint32_t CompactReader::count(std::size_t item_bytes) {
  const std::uint32_t n = u32();
  // Dividing the bytes left avoids a product that could overflow. With 40 bytes left and items of
  // 8, a count of 5 passes and 6 fails.
  if (n > (bytes_.size() - at_) / item_bytes) fail("a count larger than the file");
  return n;
}

float CompactReader::f32() {
  const std::uint32_t bits = u32();
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

Vec2 CompactReader::vec2() {
  const float x = f32();
  return {x, f32()};
}

Vec3 CompactReader::vec3() {
  const float x = f32();
  const float y = f32();
  return {x, y, f32()};
}

Color CompactReader::color() {
  Color c;
  c.r = f32();
  c.g = f32();
  c.b = f32();
  c.a = f32();
  return c;
}

std::string CompactReader::string() {
  // The length is held to the bytes left, so the piece taken below is always whole.
  const std::uint32_t n = count(1);
  std::string text(bytes_.substr(at_, n));
  at_ += n;
  return text;
}

GameObject* CompactReader::object() {
  const std::uint32_t place = u32();
  if (place == 0) return nullptr;
  if (place > objects_.size())
    fail("a reference to object " + std::to_string(place) + " of " +
         std::to_string(objects_.size()));
  return objects_[place - 1];
}

// With 3 choices, 0, 1 and 2 pass and 3 fails, so a caller can turn the result into its own enum.
std::uint32_t CompactReader::choice(std::uint32_t choices, const char* what) {
  const std::uint32_t value = u32();
  if (value >= choices) fail(std::string("an unknown ") + what + " " + std::to_string(value));
  return value;
}

}  // namespace kb
