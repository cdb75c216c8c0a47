// A scene's compact form: it is refused with one message naming it, or it loads, runs and writes
// back to a form that loads to the same form again.
#include "platform/assets/compact.hpp"

#include <string>

#include "app/headless/session.hpp"
#include "fuzz/support.hpp"

namespace {

// The form a session's scene writes; the scene must have loaded from it.
std::string reloaded_form(const std::string& form) {
  const auto file = kb::fuzz::scratch_file("written.compact", form);
  kb::Session session;
  try {
    session.load(file);
  } catch (const kb::LoadError& e) {
    kb::fuzz::expect(false, "a written form does not load", e.what());
  }
  return kb::write_compact_scene(session.scene(), session.levels());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = kb::fuzz::scratch_file("scene.compact", kb::fuzz::text_of(data, size));
  kb::Session session;
  try {
    session.load(file);
  } catch (const kb::LoadError& e) {
    kb::fuzz::expect_message(e.what(), file.string());
    return 0;
  }
  const std::string form = kb::write_compact_scene(session.scene(), session.levels());
  kb::fuzz::expect(reloaded_form(form) == form, "a written form loads to another form", "");
  session.run(30);
  return 0;
}
