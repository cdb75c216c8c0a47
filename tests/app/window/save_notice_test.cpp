#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/window/front_end.hpp"
#include "game/progress/save_keys.hpp"
#include "platform/store/save_format.hpp"
#include "tests/support/store_fixture.hpp"

namespace kb {
namespace {

// The game with its front end on a save folder of its own, one 1/60 s frame after another.
struct Game {
  Game(const std::filesystem::path& dir, FileOps& ops) {
    SessionOptions options;
    options.save_dir = dir;
    options.store_ops = &ops;
    options.store_log = [this](const std::string& m) { said.push_back(m); };
    session = std::make_unique<Session>(options);
    session->load(std::filesystem::path(KB_SOURCE_DIR) / "content" / "scene.json");
    front = std::make_unique<FrontEnd>(*session, nullptr);
    front->controls().set_geometry(Screen{}, 1280, 720);
    seconds(0.1f);
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) front->frame(1.0f / 60);
  }
  const std::string& notice() { return front->save_notice().text(); }

  std::vector<std::string> said;
  std::unique_ptr<Session> session;
  std::unique_ptr<FrontEnd> front;
};

class SaveNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kb-notice-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  SaveValues saved() const {
    std::ifstream in(dir / "save.dat", std::ios::binary);
    return decode_save(std::string(std::istreambuf_iterator<char>(in), {})).values;
  }
  std::filesystem::path dir;
};

// A launch (which stores the skin) and the intro, on a full disk: said on the screen, kept,
// and saved once there is room.
TEST_F(SaveNoticeTest, AFullDiskIsShownUntilTheProgressIsSaved) {
  test::FullDisk disk;
  Game game(dir, disk);
  game.session->scene().service<Store>().write_int(kFirstAnim, 2);
  game.seconds(0.1f);
  EXPECT_EQ(game.notice(), "Progress not saved: storage is full. Trying again…");
  EXPECT_TRUE(game.session->object("SaveNotice")->active_self());
  game.seconds(FileStore::kRetrySeconds * 2);
  EXPECT_EQ(game.said.size(), 1u);
  EXPECT_TRUE(saved().empty());

  disk.full = false;
  game.seconds(FileStore::kRetrySeconds + 0.1f);
  EXPECT_EQ(game.notice(), "Progress saved");
  EXPECT_EQ(saved(), (SaveValues{{kBallData, 1}, {kFirstAnim, 2}}));
  game.seconds(3);
  EXPECT_EQ(game.notice(), "");
  EXPECT_FALSE(game.session->object("SaveNotice")->active_self());
}

// Two windows on one folder: the second says so on its screen and hands what it plays to the
// first, and once the first has closed it saves, the first one's progress kept.
TEST_F(SaveNoticeTest, ASecondWindowSaysSoHandsItsProgressOverAndSavesOnceTheFirstHasClosed) {
  FileOps plain;
  auto first = std::make_unique<Game>(dir, plain);
  first->session->scene().service<Store>().write_int(kSaveData, 4);
  first->seconds(0.1f);
  Game second(dir, plain);
  EXPECT_EQ(second.notice(), "Knockball is open in another window: your progress is handed to it");
  EXPECT_FALSE(second.session->object("SaveNoticePlayHere")->active_self());
  second.session->scene().service<Store>().write_int(kFirstAnim, 2);
  second.seconds(0.1f);
  first->seconds(FileStore::kLockPollSeconds + 0.1f);
  EXPECT_EQ(saved(), (SaveValues{{kBallData, 1}, {kSaveData, 4}, {kFirstAnim, 2}}));
  first.reset();
  second.seconds(FileStore::kLockPollSeconds + 0.1f);
  EXPECT_EQ(second.notice(), "Progress saved");
  EXPECT_EQ(saved(), (SaveValues{{kBallData, 1}, {kSaveData, 4}, {kFirstAnim, 2}}));
}

}  // namespace
}  // namespace kb
