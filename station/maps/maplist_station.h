// The station's side of the map list and the map slots: reads the map list
// into MapState, changes it from the menus, and makes the map for the display
// ready before each full redraw (showing the loading and failure messages).
// The pure parts live in mapfiles/maplist.h. MapState is expected to hold
// `MAPLIST mapList;` and `MapCache mapCache;` beside the display centre,
// range and cursor.
#pragma once

struct Station;

// Reads the map list named by the map list in use. At start-up a missing
// list ends the program ("Can't run without ... file!"); later it falls back
// to "MAPLIST.VEM". Returns false when the program must end.
bool ReadMapListFile(Station& st, bool atStartUp);

// FILE ChgMpLst / MAP Chng: asks for a new extension and reads the list again.
void ChangeMapList(Station& st);

// Chooses the map for the display centre and range, loads it into a slot if
// needed and applies the range limits. Returns false when no map file was
// ever found: the program must end (the message is on the screen).
bool PrepareMap(Station& st);
