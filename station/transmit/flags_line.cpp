// The transmit flags line on the notice row: which switches of the CONTROLS,
// FILTERS, BANDS and MODES menus are in force, and the unproto path. Drawn
// after every switch change and with the mode line.
#include "platform/text.h"
#include "station/station.h"

void TransmitFlagsLine(Station& st) {
  const auto& tx = st.tx;
  const auto& c = st.config;
  const bool tnc = c.tncPresent != 0;
  std::string line = tnc && tx.txEnabled != 0 ? " XMT " : " xmt ";  // no TNC port: shown off
  if (tx.qrtFlag != 0) line += "| QRT ";
  else line += tx.loggingFlag != 0 ? "| LOG " : "| log ";
  line += tx.uplinkFlag != 0 ? "| UP " : "| up ";
  line += st.maps.deadReckoning != 0 ? "| DR " : "| dr ";
  if (c.dxFreqCwFlag != 0) line += "|FREQ";
  else line += tx.cwEnabled != 0 ? "| CW " : "| cw ";
  line += st.rx.posFilter != 0 ? "|pfl" : "|PFL";
  if (c.dxClusterFlag != 0) line += "| *DX* ";
  else if (c.gridSquareFlag != 0) line += "| GdSq ";
  else if (st.rx.otherBcnsFilter == 0) line += "| othr ";
  else if (tx.ignoreFlag != 0) line += "|*SPCL*";
  else line += "| BCNS ";
  line += st.core.twoPortMode ? "| 2*" : "|   ";
  line += c.hfFlag != 0 ? "HF  " : "VHF ";
  line += st.maps.fadeToGray != 0 ? "|FADE" : "|fade";
  line += "|" + text::Pad(text::Mid(c.unprotoPath, 2), 28);
  const int row = st.core.textRows - 1;
  BlankRow(st, row);
  st.pf.screen.PrintAt(row, 1, text::Left(line, 80));
  FrameRows(st, row, row, 12);
}
