// Map functions not filled in yet.
#include "station/maps/maps.h"
#include "station/station.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Gives the map functions bodies that do nothing: a call returns at once, draws nothing and leaves
// the Station as it was. Those with a result return an empty string, zero or false. They share no
// state and can be called in any order. A program may hold only one definition of each signature,
// so a working body in another source file has to replace the one here.
void RedrawMap(Station& s) {}
void PltLines(Station& s) {}
void DrawMapLabels(Station& s) {}
void DrawLabelText(Station& s, double x, double y, const std::string& text, int rowOffset) {}
void RedrawStations(Station& s) {}
void MapBrdrs(Station& s) {}
std::string PlotCur(Station& s) { return {}; }
void CursorReadout(Station& s) {}
void NgrReadout(Station& s) {}
void MakeCursorImage(Station& s) {}
void ClampRange(Station& s) {}
void MapKeyUp(Station& s) {}
void MapKeyDown(Station& s) {}
void MapKeyLeft(Station& s) {}
void MapKeyRight(Station& s) {}
void MoveCursorPixels(Station& s, double dx, double dy) {}
void MapKeyHome(Station& s) {}
void MapKeyPgUp(Station& s) {}
void MapKeyPgDn(Station& s) {}
void MapKeyCtrlPgUp(Station& s) {}
void MapKeyCtrlPgDn(Station& s) {}
void MapKeyEnd(Station& s) {}
void SaveHomeView(Station& s) {}
void MapKeyPreset(Station& s, int digit) {}
void MapKeyNextStation(Station& s) {}
void MapKeyPrevStation(Station& s) {}
void MapKeyPerspective(Station& s) {}
void FitAllStations(Station& s) {}
void MapKeyF3(Station& s) {}
void MapKeyF4(Station& s) {}
void MapClearOverlays(Station& s) {}
std::string PollMouse(Station& s) { return {}; }
// The bytes passed in are dropped, and the caller gets an empty string back.
std::string MouseBytes(Station& s, const std::string& bytes) { return {}; }
void MapMenu(Station& s) {}
void FeaturesMenu(Station& s) {}
void ApplyFeatureAnswer(Station& s, char answer) {}
void SaveViewPreset(Station& s) {}
void PlotsMenu(Station& s) {}
void ShowJustMenu(Station& s) {}
void ShowJustNote(Station& s) {}
// The record and mark are references and come back unchanged, so a caller that stores them again
// keeps the same values.
void DrwUnit(Station& s, int replayFlag, std::string& record, int& mark, const std::string& filter,
             int level, int phase) {}
int StationColour(Station& s, const std::string& record, int phase) { return 0; }
// Every stamp gives an age of zero, even an empty one.
double RecordAgeHours(Station& s, const std::string& stamp8) { return 0; }
// The answer is false for every record, whatever the filter or mark.
bool StationVisible(Station& s, const std::string& record, int mark, const std::string& filter,
                    int colour) { return false; }
void PhgCircle(Station& s, const std::string& record, double x, double y, int colour, int level) {}
void RangeRings(Station& s) {}
void GridSquares(Station& s) {}
std::string Maidenhead(double lat, double lon) { return {}; }
void CapGrid(Station& s) {}
bool LoadCapGrid(Station& s) { return false; }
