// Drawing helpers the list screens, the details block and the key code share.
#pragma once

#include <string>

#include "platform/text.h"
#include "station/station.h"

inline bool DxMode(const Station& s) { return s.config.dxClusterFlag != 0; }
inline bool FinePosFilter(const Station& s) { return s.rx.posFilter != 0; }
inline bool OtherBcnsOn(const Station& s) { return s.rx.otherBcnsFilter != 0; }

// Selects the first page for drawing, so that clearing for a list leaves
// the map on the second page for the Space key.
void KeepMapPage(Station& s);
int Rows(const Station& s);    // text rows in use (25 or 43)
int CellH(const Station& s);   // pixels per text row
// Prints at a row and column in the given colours, then restores 7 on 0.
void Put(Station& s, int row, int col, const std::string& text, int fg = 7, int bg = 0);
// A rectangle around one text row.
void OutlineRow(Station& s, int row, int colour);
// One HEARD count cell: " . " for none, else the last two digits and a blank.
std::string HeardCell(int count);
// The SHOW JUST class test of a symbol code ("DoM", "DoW" or one code).
bool SymbolPassesFilter(char symbol, const std::string& filter);
// Colour of a POSITS row from the record's kind flag (own objects stand out).
int PositsRowColour(const std::string& record);
// The ALL BEACONS (or DX spots) screen without its rows.
void AllListHeader(Station& s);
