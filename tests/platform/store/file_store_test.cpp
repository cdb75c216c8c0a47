/*
 * Checks how a file store carries integer values from memory to disk and back, and how it behaves
 * when the file is damaged or the disk refuses. Writes change memory first; ending a frame,
 * closing the store or a timed retry brings them to the file. Tests therefore compare three views:
 * the store's own reads, the bytes or values on disk, and the messages logged. The format tests
 * work on encoded bytes alone, without a store.
 */
#include <climits>

#include "platform/store/save_format.hpp"
#include "tests/support/store_fixture.hpp"

namespace kb::test {
namespace {

using FileStoreTest = StoreTest;

TEST_F(FileStoreTest, KeysOfAnyBytesRoundTripWithTheirValues) {
  // The key with a zero byte is given its length, 3, because a plain literal would end at that
  // byte.
  const std::vector<std::pair<std::string, int>> cases = {
      {kProgress, 24},
      {"savedata", 3},  // keys are case-sensitive
      {"", -1},
      {std::string("a\0b", 3), INT_MIN},
      {"\n\r\t \"=\\", INT_MAX},
      {"\xc3\xbc\xe6\x97\xa5 \xff\xfe", 0},
      {std::string(5000, 'k'), 7},
  };
  {
    FileStore store(file, log());
    for (const auto& [key, value] : cases) store.write_int(key, value);
    store.end_frame();
  }
  FileStore reloaded(file, log());
  // The fallback 99 is none of the stored values, so a lost key cannot pass as found, not even the
  // one that holds 0.
  for (const auto& [key, value] : cases) EXPECT_EQ(reloaded.read_int(key, 99), value);
  EXPECT_EQ(reloaded.read_int("SAVEDATA", 42), 42);
  EXPECT_EQ(reloaded.read_int(kIntroSeen), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
}

TEST_F(FileStoreTest, WritesReachTheFileAtTheEndOfTheFrameOnlyWhenSomethingChanged) {
  FileStore store(file, log());
  store.write_int(kProgress, 2);
  EXPECT_FALSE(std::filesystem::exists(file));
  store.end_frame();
  EXPECT_EQ(saved(kProgress), 2);

  const auto stamp = std::filesystem::last_write_time(file);
  // Moving the file's time back an hour makes a rewrite visible even where the file system's
  // timestamps are too coarse to tell two quick writes apart.
  std::filesystem::last_write_time(file, stamp - std::chrono::hours(1));
  store.write_int(kProgress, 2);  // the same value again: nothing to commit
  store.end_frame();
  EXPECT_EQ(std::filesystem::last_write_time(file), stamp - std::chrono::hours(1));

  store.write_int(kProgress, 3);
  store.write_int(kProgress, 4);
  store.end_frame();
  EXPECT_EQ(saved(kProgress), 4);
}

TEST_F(FileStoreTest, ADeferredCommitWaitsOneFrameAndIsNotLost) {
  {
    FileStore store(file, log());
    store.defer_next_commit();
    store.write_int(kProgress, 2);
    store.end_frame();
    EXPECT_FALSE(std::filesystem::exists(file));
    store.end_frame();  // nothing new in this frame: the one before is written
    EXPECT_EQ(saved(kProgress), 2);
    store.defer_next_commit();
    store.write_int(kProgress, 3);
    store.end_frame();
    EXPECT_EQ(saved(kProgress), 2);
  }  // closing writes what waited
  EXPECT_EQ(saved(kProgress), 3);
}

TEST_F(FileStoreTest, UnsavedWritesAreCommittedWhenTheStoreCloses) {
  // The temporary store is destroyed at the end of this statement, so its closing commit is done
  // before the next line opens the file.
  FileStore(file, log()).write_int(kChoice, 8);
  EXPECT_EQ(FileStore(file).read_int(kChoice), 8);
}

TEST_F(FileStoreTest, CorruptFileIsSetAsideWithOneMessageAndTheGameStartsEmpty) {
  const std::string good = [&] {
    FileStore store(file);
    store.write_int(kProgress, 7);
    store.write_int(kChoice, 5);
    store.end_frame();
    return read_bytes(file);
  }();
  auto flipped = [&](std::size_t at) {
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ 0x01);
    return b;
  };
  // Each case damages one part of a good save, or replaces it, and names the reason expected in
  // the message. Flipping the lowest bit of byte 4 turns version 1 into 0. The flip near the end
  // lands in the body and leaves the length right, so the checksum has to catch it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty file", ""},
      {"bad format marker", "XBSV" + good.substr(4)},
      {"bad format marker", "{\"SaveData\": 7}"},
      {"truncated header", good.substr(0, 10)},
      {"unknown version 0", flipped(4)},
      {"truncated", good.substr(0, good.size() - 1)},
      {"unexpected bytes", good + '\0'},
      {"checksum mismatch", flipped(good.size() - 2)},
  };
  for (const auto& [reason, bytes] : cases) {
    SCOPED_TRACE(reason);
    // An empty folder for each case keeps the name corrupt-1 free, which the check on the
    // set-aside copy relies on.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    messages.clear();
    write_bytes(file, bytes);

    FileStore store(file, log());
    EXPECT_EQ(store.read_int(kProgress), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(reason), std::string::npos) << messages[0];
    EXPECT_EQ(read_bytes(dir / "save.dat.corrupt-1"), bytes);
    store.write_int(kProgress, 2);
    store.end_frame();
    EXPECT_EQ(saved(kProgress), 2);
    EXPECT_EQ(messages.size(), 1u);
  }
  // A second bad file finds the first one's name taken and never overwrites it.
  write_bytes(file, "junk");
  FileStore again(file, log());
  // The folder was not emptied after the last case, so corrupt-1 still holds that case's bytes.
  EXPECT_EQ(read_bytes(dir / "save.dat.corrupt-1"), cases.back().second);
  EXPECT_EQ(read_bytes(dir / "save.dat.corrupt-2"), "junk");
}

// The standard check value: a table or a polynomial written wrong gives another number.
TEST(SaveFormat, TheChecksumIsCrc32) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
}

TEST(SaveFormat, EveryTruncationAndEveryFlippedBitIsCaught) {
  const std::string good = encode_save({{"BallData", 8}, {std::string("\0", 1), -2}});
  ASSERT_TRUE(decode_save(good).error.empty());
  for (std::size_t size = 0; size < good.size(); ++size)
    EXPECT_FALSE(decode_save(good.substr(0, size)).error.empty()) << size;
  for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
    std::string bad = good;
    // Bit 13, for example, is bit 5 of byte 1: 13 / 8 is 1, 13 % 8 is 5, and the mask is 32.
    bad[bit / 8] = static_cast<char>(bad[bit / 8] ^ (1 << (bit % 8)));
    EXPECT_FALSE(decode_save(bad).error.empty()) << "bit " << bit;
  }
}

TEST_F(FileStoreTest, FolderThatCannotBeCreatedKeepsTheGameInMemoryWithOneWarning) {
  // A regular file where a parent folder is needed makes creation fail for root too, which denied
  // permissions would not.
  write_bytes(dir / "a-file", "");
  const auto inside_a_file = dir / "a-file" / "saves" / "save.dat";
  {
    FileStore store(inside_a_file, log());
    EXPECT_FALSE(store.persistent());
    for (int i = 1; i <= 3; ++i) {
      store.write_int(kProgress, i);
      store.end_frame();
    }
    EXPECT_EQ(store.read_int(kProgress), 3);
  }
  // Counted after the store has closed, so neither the three frames nor the closing may add a
  // second warning.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find((dir / "a-file" / "saves").string()), std::string::npos);
}

// The failure is said once and shown as failing; the store tries again every few seconds,
// and once the disk has room everything played meanwhile is saved.
TEST_F(FileStoreTest, AFullDiskIsTriedAgainUntilTheProgressPlayedMeanwhileIsSaved) {
  FullDisk disk;
  FileStore store(file, log(), disk);
  store.write_int(kProgress, 2);
  store.end_frame();
  EXPECT_EQ(store.status().state, SaveStatus::State::failing);
  EXPECT_EQ(store.status().error, ENOSPC);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
  store.write_int(kProgress, 3);
  store.end_frame();
  // A full interval passes and the retry meets the same full disk: the state stays failing, but no
  // second message is logged.
  store.real_frame(FileStore::kRetrySeconds);
  EXPECT_EQ(store.status().state, SaveStatus::State::failing);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(file));

  disk.full = false;
  store.write_int(kChoice, 4);  // changed in memory only: the next try saves it
  store.real_frame(FileStore::kRetrySeconds / 2);
  EXPECT_EQ(store.status().state, SaveStatus::State::failing);
  // The wait starts again after the failed retry: half an interval is too short, and the second
  // half completes it. No frame is ended here, so the save comes from the retry itself.
  store.real_frame(FileStore::kRetrySeconds / 2);
  EXPECT_EQ(store.status().state, SaveStatus::State::saved);
  EXPECT_EQ(saved(), (SaveValues{{kProgress, 3}, {kChoice, 4}}));
  // The failed attempts must not leave temporary files behind.
  EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
}

}  // namespace
}  // namespace kb::test
