/*
 * Steps a bare scene in frames of 0.1 s and checks when delayed calls run, in what order, and when
 * they are dropped. A test requests calls through a probe, advances frames and reads back what the
 * probes logged. That log is shared by the probes and reached through a static function, so the
 * fixture empties it around its setup.
 */
#include <gtest/gtest.h>

#include "tests/support/bare_scene.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

using test::entries;
using test::Probe;

class DelayedCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::log().clear();
    bare.load_json(R"({"objects": [
      {"name": "a", "components": [{"class": "Probe", "label": "a"}]},
      {"name": "b", "components": [{"class": "Probe", "label": "b"}]}]})");
    // Whatever the probes log during loading and this first frame is cleared next, so a test sees
    // just its own entries.
    bare.frame(0.1f);
    Probe::log().clear();
  }
  Probe& probe(const char* name) { return *bare.object(name)->get<Probe>(); }
  test::BareScene bare{test::register_probe};
};

TEST_F(DelayedCallTest, RunsOnceWhenDueEvenWhileInactive) {
  probe("a").invoke("Ping", 0.25f);
  bare.object("a")->set_active(false);
  bare.frame(0.1f);
  bare.frame(0.1f);
  EXPECT_TRUE(entries("Ping").empty());
  // Two frames reach 0.2 s, short of 0.25; this third one reaches 0.3, and the fourth shows that
  // the call does not repeat.
  bare.frame(0.1f);
  bare.frame(0.1f);
  EXPECT_EQ(entries("Ping"), std::vector<std::string>{"Ping:a"});
}

TEST_F(DelayedCallTest, SeveralPendingRunInDueThenRequestOrder) {
  probe("b").invoke("Ping", 0.2f);
  probe("a").invoke("Ping", 0.2f);
  probe("b").invoke("Ping", 0.1f);
  probe("a").invoke("Ping", 0.2f);
  bare.frame(0.1f);
  bare.frame(0.1f);
  // The 0.1 s call runs in the first frame though requested third; the three 0.2 s calls follow as
  // requested: b, a, a.
  const std::vector<std::string> want = {"Ping:b", "Ping:b", "Ping:a", "Ping:a"};
  EXPECT_EQ(entries("Ping"), want);
}

TEST_F(DelayedCallTest, ACallRequestedDuringAPassWaitsForTheNextPass) {
  probe("a").delay = 0;
  probe("a").invoke("PingLater", 0);
  bare.frame(0.1f);
  // The colon keeps the name PingLater from matching.
  EXPECT_EQ(entries("Ping:"), std::vector<std::string>{});
  bare.frame(0.1f);
  EXPECT_EQ(entries("Ping:"), std::vector<std::string>{"Ping:a"});
}

TEST_F(DelayedCallTest, DroppedWhenTheObjectIsDestroyed) {
  probe("a").invoke("Ping", 0.1f);
  probe("b").invoke("Ping", 0.1f);
  bare.scene().destroy(*bare.object("a"));
  bare.frame(0.1f);
  bare.frame(0.1f);
  EXPECT_EQ(entries("Ping"), std::vector<std::string>{"Ping:b"});
  EXPECT_EQ(bare.scene().scheduler().pending(), 0u);
}

TEST_F(DelayedCallTest, AnUnknownMethodIsAClearError) {
  try {
    probe("a").invoke("Pong", 1);
    // FAIL returns from the test without throwing, so the handler below does not see it.
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Probe has no method 'Pong'"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("on a:"), std::string::npos);
  }
}

}  // namespace
}  // namespace kb
