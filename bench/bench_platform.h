// The headless platform the benchmarks run a station on: virtual clock, no
// keys, no sound, no ports, files under /tmp.
#pragma once

#include "platform/platform.h"

struct BenchPlatform {
  pf::VirtualClock clock{12 * 3600.0};
  pf::Screen screen;
  pf::Keyboard keys;
  pf::RecordingSpeaker speaker;
  pf::PortBank ports;
  pf::Files files{"/tmp"};
  pf::Platform view{clock, screen, keys, speaker, ports, files};
};
