// What a run leaves behind when it stops: the station tables as plain text
// (one section per table, one line per used slot: slot, tab, the record with
// trailing blanks removed) and the text grid of the visible page.
#include <sstream>

#include "platform/text.h"
#include "station/station.h"

namespace {

void Section(std::ostream& out, const char* name) { out << "[" << name << "]\n"; }

template <typename Table>
void DumpTexts(std::ostream& out, const char* name, const Table& table) {
  Section(out, name);
  for (size_t i = 0; i < table.size(); ++i) {
    std::string r = text::RTrim(table[i]);
    if (!r.empty()) out << i << "\t" << r << "\n";
  }
}

}  // namespace

std::string TablesDump(Station& st) {
  std::ostringstream out;
  const StationTables& t = st.tables;
  DumpTexts(out, "PosList", t.PosList);
  DumpTexts(out, "LatestList", t.LatestList);
  DumpTexts(out, "HeaderList", t.HeaderList);
  // A heard-table slot is its 26 hourly counts, blank separated.
  Section(out, "HeardTable");
  for (int slot = 0; slot < kHeardRows; ++slot) {
    bool used = false;
    std::string row;
    for (int col = 0; col < kHeardColumns; ++col) {
      int n = t.HeardTable[col][slot];
      if (n != 0) used = true;
      if (col) row += " ";
      row += std::to_string(n);
    }
    if (used) out << slot << "\t" << row << "\n";
  }
  DumpTexts(out, "BeaconTextList", t.BeaconTextList);
  DumpTexts(out, "TrackMemory", t.TrackMemory);
  DumpTexts(out, "ViewRing", st.core.viewRing);
  return out.str();
}

std::string ScreenText(Station& st) {
  std::string out;
  for (int row = 1; row <= st.core.textRows; ++row)
    out += text::RTrim(st.pf.screen.VisibleRowText(row)) + "\n";
  return out;
}
