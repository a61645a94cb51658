// The station state.
#include "station/station.h"
