// Map file reading and writing in both forms (bodies follow).
#include "mapfiles/mapfile.h"

MapReadReport ReadMapFile(std::string_view, MapFile& map, int, int, int) {
  map = MapFile{};
  return {};
}
bool CanCompress(const MapFile&) { return false; }
std::string WriteMapFile(const MapFile&, bool, bool* wroteCompressed) {
  if (wroteCompressed) *wroteCompressed = false;
  return {};
}
MapFile NewMapFile(double, double, double) { return {}; }
std::array<char, 3> EncodeCompressedPoint(int, int) { return {}; }
void DecodeCompressedPoint(unsigned char, unsigned char, unsigned char, int& x, int& y) { x = y = 0; }
void LatLonToMap(double, double, double, double, double, int& x, int& y) { x = y = 0; }
int LabelDigits(double) { return 4; }
std::string HeaderLineText(double, std::string_view) { return {}; }
