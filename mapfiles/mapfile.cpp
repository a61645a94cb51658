// Map files and the map list, shared by the station and the editor.
#include "platform/text.h"
