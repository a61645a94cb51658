// Backups, track history, the beacon log and replay.
#pragma once

struct FilesState {
};
