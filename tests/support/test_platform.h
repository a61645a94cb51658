// A whole platform for tests in one line: a virtual clock, a screen, scripted
// keys, a recording speaker, an empty port bank and files on a fresh
// temporary station directory (removed again at the end).
//
//   TestPlatform tp;                                   // defaults
//   TestPlatform tp({.startSeconds = 86390, .keys = "Q", .stationDir = true});
//   Station st(tp.pf());
//   tp.Keys("{Alt-S}1{Enter}");                        // more keys later
#pragma once

#include <string>

#include "platform/platform.h"

struct TestPlatformOptions {
  double startSeconds = 12 * 3600.0;  // virtual clock, seconds since midnight
  int month = 12, day = 20, year = 2026;
  pf::AdapterCaps caps{};             // what the display adapter accepts
  std::string keys{};                 // key script, keyboard.h notation
  bool stationDir = false;            // start from a copy of the repo's stationdir/
  bool allMaps = false;               // with it every map, not only those MAPLIST.USA names
};

struct TestPlatform {
  TestPlatform() : TestPlatform(TestPlatformOptions{}) {}
  explicit TestPlatform(const TestPlatformOptions& options);
  ~TestPlatform();
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  pf::Platform& pf() { return view; }
  // Appends keys to the script (a bad script fails the test).
  void Keys(const std::string& script);
  // Rebuilds the screen for another adapter.
  void SetCaps(const pf::AdapterCaps& caps) { screen = pf::Screen(caps); }
  // Every text row of the drawing page, joined with newlines, and whether
  // `text` stands anywhere in it (within one row).
  std::string ScreenText() const;
  bool ScreenShows(const std::string& text) const;
  // The host path of a file in the station directory.
  std::string Path(const std::string& dosName) const { return files.Resolve(dosName); }

  std::string dir;  // the temporary station directory
  pf::VirtualClock clock;
  pf::Screen screen;
  pf::ScriptKeyboard keys;
  pf::RecordingSpeaker speaker;
  pf::PortBank ports;
  pf::Files files;
  pf::Platform view;
};
