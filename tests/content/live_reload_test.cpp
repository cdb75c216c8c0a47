#include "app/headless/live_reload.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/headless/fields.hpp"
#include "app/headless/level_run.hpp"
#include "platform/audio/audio.hpp"
#include "platform/script/lookup.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {
namespace {

namespace fs = std::filesystem;

// A copy of the game's content that a test may rewrite while a game runs on it.
class LiveReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("kb-reload-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    content_ = dir_ / "content";
    fs::create_directories(dir_);
    fs::copy(fs::path(KB_SOURCE_DIR) / "content", content_, fs::copy_options::recursive);
    options_.save_dir = dir_ / "save";
    game_ = std::make_unique<Session>(options_);
    game_->load(scene());
    reload_.emplace(scene(), options_, std::chrono::milliseconds(0));
  }
  void TearDown() override {
    reload_.reset();
    game_.reset();
    fs::remove_all(dir_);
  }

  fs::path scene() const { return content_ / "scene.json"; }
  fs::path map(int n) const {
    return content_ / "levels" / ("level0" + std::to_string(n) + ".tmj");
  }

  // Level 3's map with its first turret moved `dx` tiles along x, saved as a new file over it
  // (the way Tiled saves).
  void move_first_turret(float dx) {
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(map(3)));
    for (auto& layer : doc["layers"])
      if (layer["name"] == "turrets")
        layer["objects"][0]["x"] = layer["objects"][0]["x"].get<float>() + dx * 32;
    save(map(3), doc.dump(1));
  }

  static void save(const fs::path& file, const std::string& text) {
    const fs::path temp = file.string() + ".saving";
    std::ofstream(temp) << text;
    fs::rename(temp, file);
  }

  float first_turret_x(Session& game) {
    return game.object("level3")->find_path("turrets/T1/Gun")->transform().position().x;
  }

  // Polls as a window does once a frame, with the game running on, until a new game takes over.
  std::unique_ptr<Session> poll_until_reloaded(int frames = 10) {
    for (int i = 0; i < frames; ++i) {
      if (auto next = reload_->poll(*game_)) return next;
      game_->frame();
    }
    return nullptr;
  }

  fs::path dir_;
  fs::path content_;
  SessionOptions options_;
  std::unique_ptr<Session> game_;
  std::optional<LiveReload> reload_;
};

// A map rewritten during a level: the game is loaded again and the level restarts from its
// start with the new map; the progress, the save folder and the sound stay as they were.
TEST_F(LiveReloadTest, AMapSavedDuringALevelRestartsItWithTheNewMap) {
  ASSERT_TRUE(enter_level_now(*game_, 3));
  for (Component* sound : all_components(game_->scene(), "Sound"))
    call_method(sound->object(), "AudioOn");  // the player turned the sound off
  game_->run(90);                             // rolled away from the start
  const float before = first_turret_x(*game_);
  EXPECT_FALSE(poll_until_reloaded()) << "nothing changed yet";
  move_first_turret(2);
  std::unique_ptr<Session> next = poll_until_reloaded();
  ASSERT_TRUE(next);
  EXPECT_EQ(level_being_played(*next), 3);
  EXPECT_FLOAT_EQ(first_turret_x(*next), before + 2);
  Component* retry = find_component(*next->object("level3"), "Retry");
  const Vec3 ball = next->scene().find_with_tag("Ball")->transform().position();
  EXPECT_NEAR(ball.x, static_cast<float>(int_field(*retry, "x")), 0.1f);
  EXPECT_EQ(next->store(), game_->store());
  EXPECT_GE(next->scene().service<Store>().read_int("SaveData"), 3);
  EXPECT_EQ(next->scene().service<AudioListener>().volume(), 0);
  EXPECT_TRUE(reload_->error().empty());
}

// A copy of the content that the player may write reloads unless told otherwise.
TEST_F(LiveReloadTest, IsOnForAContentFolderThatMayBeWritten) {
  EXPECT_TRUE(live_reload_by_default(scene()));
}

// A map that no longer loads: the game plays on with the old one and says why on its screen;
// the next save that loads takes over.
TEST_F(LiveReloadTest, AMapThatDoesNotLoadKeepsTheOldOneAndSaysWhy) {
  ASSERT_TRUE(enter_level_now(*game_, 3));
  save(map(3), "{\"layers\": [");
  EXPECT_FALSE(poll_until_reloaded());
  EXPECT_NE(reload_->error().find(map(3).string()), std::string::npos) << reload_->error();
  EXPECT_EQ(reload_->error().find('\n'), std::string::npos);
  GameObject* banner = game_->object("LiveReloadError");
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->find_child("Line")->get<TextLabel>()->text, reload_->error());
  EXPECT_EQ(level_being_played(*game_), 3);
  game_->run(30);  // and the old level goes on
  fs::copy_file(fs::path(KB_SOURCE_DIR) / "content" / "levels" / "level03.tmj", map(3),
                fs::copy_options::overwrite_existing);
  std::unique_ptr<Session> next = poll_until_reloaded();
  ASSERT_TRUE(next);
  EXPECT_TRUE(reload_->error().empty());
  EXPECT_FALSE(next->object("LiveReloadError"));
}

// A save seen in the menus leaves them where they are, and takes over in the next level the
// player opens.
TEST_F(LiveReloadTest, ASaveSeenInTheMenusWaitsForTheNextLevel) {
  game_->run(5);
  move_first_turret(-1);
  EXPECT_FALSE(poll_until_reloaded());
  ASSERT_TRUE(enter_level_now(*game_, 3));
  std::unique_ptr<Session> next = poll_until_reloaded(1);
  ASSERT_TRUE(next);
  EXPECT_EQ(level_being_played(*next), 3);
  EXPECT_FLOAT_EQ(first_turret_x(*next), first_turret_x(*game_) - 1);
}

}  // namespace
}  // namespace kb
