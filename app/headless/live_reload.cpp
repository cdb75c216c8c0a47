#include "app/headless/live_reload.hpp"

#include <unistd.h>

#include <system_error>

#include "app/headless/fields.hpp"
#include "app/headless/level_run.hpp"
#include "app/headless/paths.hpp"
#include "platform/audio/audio.hpp"
#include "platform/script/lookup.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBanner = "LiveReloadError";

// The files a content folder's game is built from: its scene, prefabs, maps and settings.
bool content_file(const fs::path& file) {
  const fs::path ext = file.extension();
  return ext == ".json" || ext == ".tmj" || ext == ".tj";
}

// The line across the top of the screen that says why the content did not load; tagged as the
// front end's own, so that it is no part of the game's state.
void show_error(Session& session, const std::string& text) {
  GameObject* banner = session.object(kBanner);
  if (!banner) {
    Scene& scene = session.scene();
    banner = &scene.create(kBanner);
    banner->set_tag("FrontEnd");
    banner->add<ScreenCanvas>().order = 300;
    GameObject& line = scene.create("Line", banner);
    auto& place = line.add<RectPlacement>();
    place.anchor = {0.5f, 1};
    place.offset = {0, -34};
    place.size = {1260, 52};
    auto& backdrop = line.add<SpriteDisplay>();
    backdrop.sprite = "rect";
    backdrop.size = place.size;
    backdrop.tint = {0.55f, 0.08f, 0.08f, 0.92f};
    auto& label = line.add<TextLabel>();
    label.font_size = 20;
    scene.attach(*banner);
  }
  banner->find_child("Line")->get<TextLabel>()->text = text;
}

void clear_error(Session& session) {
  if (GameObject* banner = session.object(kBanner)) session.scene().destroy(*banner);
}

std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The sound switch as the player left it: the game loaded again starts with the sound on.
void carry_sound(Session& from, Session& to) {
  if (from.scene().service<AudioListener>().volume() > 0) return;
  for (Component* sound : all_components(to.scene(), "Sound"))
    call_method(sound->object(), "AudioOn");  // the control shown while on: it silences
}

}  // namespace

bool live_reload_by_default(const fs::path& scene_file) {
  std::error_code ec;
  const fs::path folder = fs::absolute(scene_file, ec).parent_path();
  const fs::path installed = executable_dir() / ".." / "share" / "knockball" / "content";
  if (fs::equivalent(folder, installed, ec)) return false;
  return access(folder.c_str(), W_OK) == 0;
}

LiveReload::LiveReload(fs::path scene_file, SessionOptions options, Clock::duration interval)
    : scene_file_(std::move(scene_file)),
      options_(std::move(options)),
      interval_(interval),
      next_look_(Clock::now() + interval),
      loaded_(stamp()) {}

LiveReload::Stamps LiveReload::stamp() const {
  Stamps stamps;
  std::error_code ec;
  const fs::path folder = scene_file_.parent_path().empty() ? "." : scene_file_.parent_path();
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || !content_file(it->path())) continue;
    stamps[it->path()] = {it->last_write_time(ec), it->file_size(ec)};
  }
  return stamps;
}

std::unique_ptr<Session> LiveReload::poll(Session& running) {
  const Clock::time_point now = Clock::now();
  if (now < next_look_) return nullptr;
  next_look_ = now + interval_;
  if (Stamps files = stamp(); files != loaded_) {
    // Each state of the files is tried once: one that does not load waits for the next save.
    loaded_ = std::move(files);
    waiting_ = load(running);
  }
  const int level = level_being_played(running);
  if (!waiting_ || level == 0) return nullptr;
  std::unique_ptr<Session> next = std::move(waiting_);
  if (!enter_level_now(*next, level)) return nullptr;
  carry_sound(running, *next);
  return next;
}

std::unique_ptr<Session> LiveReload::load(Session& running) {
  SessionOptions options = options_;
  options.store = running.store();
  auto next = std::make_unique<Session>(options);
  try {
    next->load(scene_file_);
  } catch (const std::exception& e) {
    error_ = first_line(e.what());
    show_error(running, error_);
    return nullptr;
  }
  error_.clear();
  clear_error(running);
  return next;
}

}  // namespace kb
