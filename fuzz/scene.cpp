// A scene file: it loads and runs, or it is refused with one message. Seeds may name the game's
// prefabs and maps, which are read from its content folder.
#include "app/headless/session.hpp"
#include "fuzz/support.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::filesystem::current_path(kb::fuzz::content_dir());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::Session session;
  try {
    session.load_json(std::string(kb::fuzz::text_of(data, size)), "fuzz.json");
  } catch (const kb::LoadError& e) {
    // The fault may lie in a file the scene names, which the message then names first.
    kb::fuzz::expect_message(e.what(), "");
    return 0;
  }
  session.run(30);
  return 0;
}
