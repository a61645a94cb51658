// Map view, the loaded maps, symbols and station plotting.
#pragma once

struct MapState {
};
