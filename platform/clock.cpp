// Clock backends.
#include "platform/clock.h"
