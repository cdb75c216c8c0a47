#include "platform/assets/compact.hpp"

#include <gtest/gtest.h>

#include "platform/assets/read.hpp"
#include "tests/support/bare_scene.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

// A form that is cut short, is not one, or names a class this game does not have is refused
// with the file's name, never misread.
TEST(CompactScene, ADamagedFormIsRefusedNamingTheFile) {
  test::BareScene with_probe{test::register_probe};
  with_probe.load_json(R"({"objects": [{"name": "a", "components": [{"class": "Probe"}]},
                                        {"name": "b", "children": [{"name": "c"}]},
                                        {"name": "d", "components": [{"class": "Collider",
                                          "shape": "circle", "radius": 0.625}]}]})");
  const std::string form = write_compact_scene(with_probe.scene(), LevelPlan{});
  // A radius of 0, which the loader refuses and Box2D asserts on, in place of 0.625.
  std::string zero_radius = form;
  const float radius = 0.625f;
  const std::size_t at = zero_radius.find(std::string(reinterpret_cast<const char*>(&radius), 4));
  ASSERT_NE(at, std::string::npos);
  zero_radius.replace(at, 4, std::string(4, '\0'));
  std::vector<std::string> damaged = {"", "knockball-compact 0\n", form + "x", zero_radius};
  for (std::size_t cut = 1; cut < form.size(); cut += 7) damaged.push_back(form.substr(0, cut));
  for (const std::string& bytes : damaged) {
    test::BareScene bare{test::register_probe};
    EXPECT_THROW(load_compact_scene(bare.scene(), bytes, "scene.compact"), LoadError)
        << bytes.size() << " bytes";
  }
  test::BareScene without_probe;
  try {
    load_compact_scene(without_probe.scene(), form, "scene.compact");
    ADD_FAILURE() << "a form with a class the game lacks loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("scene.compact: at byte"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("unknown class 'Probe'"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kb
