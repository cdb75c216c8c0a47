// JSON documents changed at random, for the tests that fuzz the loaders in-process.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>

namespace kb::test {

inline nlohmann::json read_json(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// Values of every kind, and a few that content files get wrong.
inline nlohmann::json random_value(std::mt19937& rng) {
  using nlohmann::json;
  static const json pool[] = {nullptr,
                              0,
                              -1,
                              1e30,
                              -1e30,
                              0.5,
                              "",
                              "x",
                              "ball",
                              "t1",
                              "prefab:X",
                              true,
                              false,
                              json::array(),
                              json::object(),
                              json::array({1, 2}),
                              json::array({"a", 3}),
                              json({{"class", "Nope"}}),
                              json({{"class", "Retry"}}),
                              2147483648.0,
                              "t1/Gun/Nope",
                              json::array({json::array({0, 1})})};
  return pool[rng() % std::size(pool)];
}

// Replaces one node of the tree, chosen at random, with a random value.
inline void mutate(nlohmann::json& node, std::mt19937& rng, int depth = 0) {
  const bool stop = depth > 0 && rng() % 4 == 0;
  if (stop || !(node.is_object() || node.is_array()) || node.empty()) {
    node = random_value(rng);
    return;
  }
  auto it = node.begin();
  std::advance(it, static_cast<long>(rng() % node.size()));
  mutate(*it, rng, depth + 1);
}

}  // namespace kb::test
