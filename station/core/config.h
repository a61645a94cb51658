// The station's settings as the CFIG file holds them, line by line.
#pragma once

struct StationConfig {
};
