// The test platform itself: one-line construction and a working station directory.
#include "tests/support/test_platform.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(TestPlatform, DefaultsGiveAUsablePlatform) {
  TestPlatform tp;
  EXPECT_TRUE(std::filesystem::is_directory(tp.dir));
  // The default start is noon, 43200 seconds.
  EXPECT_FLOAT_EQ(tp.pf().clock.Timer(), 12 * 3600.0f);
  tp.pf().screen.PrintAt(1, 1, "HELLO");
  EXPECT_EQ(tp.screen.RowText(1).substr(0, 5), "HELLO");
  tp.screen.PrintAt(25, 70, "END");
  EXPECT_TRUE(tp.ScreenShows("HELLO"));
  EXPECT_TRUE(tp.ScreenShows("END"));
  // The two texts stand on rows 1 and 25, so they must not match as one run.
  EXPECT_FALSE(tp.ScreenShows("HELLO END"));
  EXPECT_EQ(tp.ScreenText().size(), 25u * 81);
  ASSERT_TRUE(tp.files.WriteLines("SYSTEM.TXT", {"a"}));
  EXPECT_TRUE(std::filesystem::exists(tp.dir + "/SYSTEM.TXT"));
}

TEST(TestPlatform, KeysArriveAfterTheirWaitWhenIdling) {
  TestPlatform tp({.startSeconds = 100, .keys = "A{Wait 30}B"});
  auto& pf = tp.pf();
  EXPECT_EQ(pf.keys.ReadKey(), "A");
  EXPECT_EQ(pf.keys.ReadKey(), "");
  // Idle is allowed 1000 but returns when the next key falls due, so 30 have passed. Elapsed
  // counts from the start of the test, not from startSeconds, or it would be 130.
  pf.Idle(1000);
  EXPECT_NEAR(tp.clock.Elapsed(), 30, 1e-6);
  EXPECT_EQ(pf.keys.ReadKey(), "B");
  EXPECT_TRUE(tp.keys.Exhausted());
}

TEST(TestPlatform, TemporaryDirectoryIsRemoved) {
  // Kept outside the block so that the path outlives the platform, whose destructor removes the
  // directory.
  std::string dir;
  {
    TestPlatform tp;
    dir = tp.dir;
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}
