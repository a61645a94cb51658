/*
 * Converts a shipped map to the other file form and back, expecting the same bytes again, then
 * draws it as a picture. The functions under test return 0 for success, and a missing source must
 * give something else.
 */
#include "editor/maptool.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(MapTool, ConvertsBetweenFormsWithoutLoss) {
  namespace fs = std::filesystem;
  const std::string src = std::string(VEMO_SOURCE_DIR) + "/stationdir/MAPS/OH.MAP";
  // The process number keeps test runs going on at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("tessel_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string ascii = (dir / "A.MAP").string(), back = (dir / "C.MAP").string();
  ASSERT_EQ(MapConvert(src, ascii, false), 0);
  // Shows that the first conversion changed the file, so the later equality is not just that of
  // two plain copies.
  EXPECT_NE(Slurp(ascii), Slurp(src));
  ASSERT_EQ(MapConvert(ascii, back, true), 0);
  EXPECT_EQ(Slurp(back), Slurp(src));
  EXPECT_EQ(MapPicture(src, (dir / "oh.png").string()), 0);
  EXPECT_GT(fs::file_size(dir / "oh.png"), 1000u);
  EXPECT_NE(MapConvert((dir / "missing.MAP").string(), back, true), 0);
  fs::remove_all(dir);
}

}  // namespace
