// Own objects: the text sent for one, the send step of the transmit pass,
// and the ways objects are made (at the map cursor, from the own position,
// fade points). Moving and editing them is objects_edit.cpp; the commands
// for a selected station are objects_cmds.cpp.
#include <algorithm>

#include "platform/text.h"
#include "station/station.h"

namespace {

bool OwnSent(char kind) { return kind == '+' || kind == '_'; }

// A 10-column list key from a name.
std::string Key(const std::string& name) { return text::Pad(text::Left(name, 10), 10); }

void Redraw(Station& st, int slot) {
  if (st.ui.screenName != "MAP") return;
  auto& t = st.tables;
  std::string record = t.PosList[slot];
  int mark = t.MarkFlag[slot];
  DrwUnit(st, 0, record, mark, st.maps.showJust, 0, 0);
}

}  // namespace

std::string ObjectReport(Station& st, int slot) {
  const std::string& rec = st.tables.PosList[slot];
  const char kind = text::At(rec, kColKind);
  std::string from19 = text::RTrim(text::Mid(rec, kColStamp));
  // A station taken over that sent no time stamp ("******") would go out
  // as no valid object at all: it is sent with the time of sending.
  const std::string stamp = text::Mid(from19, 1, 6);
  const char zone = text::At(from19, 7);
  if (stamp.size() < 6 || stamp.find_first_not_of("0123456789") != std::string::npos ||
      (zone != '/' && zone != 'z' && zone != 'h')) {
    RefreshStamps(st);
    text::SetMid(from19, 1, text::Mid(st.tables.ReportStamp, 2, 7));
  }
  // The ";" in front makes it an object for every current station too.
  return ";" + text::Pad(text::Left(rec, 9), 9) + (kind == '_' ? "_" : "*") + from19;
}

std::string ObjectNamePrefix(Station& st) {
  const std::string call = text::Pad(st.tables.PosList[0], 10);
  const int dash = text::Find(call, "-", 4);
  int end = 0;  // column just after the prefix
  if (dash >= 5 && dash <= 7) {
    end = dash;
  } else {
    end = text::Find(call, " ", 4);
    if (end == 0) end = 11;
  }
  return text::RTrim(text::Mid(call, end - 3, 3));
}

void SendObjectsPass(Station& st, bool manual) {
  auto& t = st.tables;
  auto& o = st.tx.objects;
  float now = Now(st);
  o.earliestDue = now + 600;
  if (st.tx.uplinkFlag == 0) return;
  const float ceiling = MaximumPeriod(st);
  for (int slot = 1; slot <= t.StationCount; ++slot) {
    if (!OwnSent(text::At(t.PosList[slot], kColKind))) continue;
    const float next = t.ObjectNextTime[slot];
    if (next > now && next < o.earliestDue) o.earliestDue = next;
    const bool due = (now > next && TransmitAllowed(st)) || (manual && TransmitAllowed(st, true));
    if (!due) continue;
    SetTncPath(st, st.config.unprotoPath);
    Redraw(st, slot);
    PathCheck(st);
    PacedWait(st, st.config.hfFlag != 0 ? 0.8f : 0.4f);
    TransmitLine(st, ObjectReport(st, slot));
    if (manual) continue;
    now = Now(st);
    t.ObjectInterval[slot] = std::min(1.5f * t.ObjectInterval[slot] + 2, ceiling);
    t.ObjectNextTime[slot] = now + t.ObjectInterval[slot];
    o.earliestDue = std::min(o.earliestDue, t.ObjectNextTime[slot]);
  }
}

void SendObjects(Station& st) { SendObjectsPass(st, st.tx.manualRequest); }

void ClearGameCounters(Station& st) {
  st.tx.objects.myMoveNumber = 0;
  st.tx.opponentMove = 0;
}

void AddObject(Station& st) {
  auto& t = st.tables;
  std::string position = PlotCur(st);
  if (!EnterLatLon(st, position)) {
    BlankRow(st, st.core.textRows - 2);
    return;
  }
  std::string name;
  for (;;) {
    bool esc = false;
    name = text::Trim(PromptInput(st, "Enter callsign or object name to add", &esc, 40));
    if (esc || name.empty()) {
      BlankRow(st, st.core.textRows - 2);
      return;
    }
    if (name.size() > 9) {  // only 9 characters of a name go on the air
      ObjectNotice(st, " An object name has at most 9 characters... ");
      continue;
    }
    if (FindStation(st, Key(name)) < 0) break;
    ObjectNotice(st, " " + name + " is listed already: hook it on the map and press Insert to move it. ");
  }
  RefreshStamps(st);
  t.PendingRecord = text::Pad(Key(name) + t.ReceiptStamp + t.ReportStamp + position + "/object", kRecordWidth);
  text::SetAt(t.PendingRecord, kColKind, '+');
  std::string record = t.PendingRecord;
  if (EditObject(st, record) != "Y") return;
  const int slot = AddStation(st, Key(name));
  t.PendingRecord = record;
  CommitMove(st, slot);
}

void OwnPositionObject(Station& st, char kind) {
  auto& t = st.tables;
  auto& o = st.tx.objects;
  const PosFix own = ParsePosition(t.PosList[0]);
  if (own.lat == 0 && own.lon == 0) {
    ObjectNotice(st, " Your own position is not set yet: enter it first with INPUTS My-pos. ");
    return;
  }
  const std::string prefix = ObjectNamePrefix(st);
  std::string key;
  do {  // a number already listed (a reloaded or renamed object) is skipped
    o.ownObjectCounter += 1;
    key = Key(text::Pad(prefix + text::Num(o.ownObjectCounter), 7));
  } while (FindStation(st, key) >= 0);
  const int slot = AddStation(st, key);
  RefreshStamps(st);
  t.PendingRecord = text::Pad(text::Left(t.PosList[slot], 17) + std::string(1, kind) +
                                  text::Mid(t.PosList[0], kColStamp),
                              kRecordWidth);
  StoreOwnRecord(st, slot);
}

void MakeFadePoint(Station& st, const std::string& position) {
  auto& t = st.tables;
  auto& o = st.tx.objects;
  PromptBox(st);
  st.pf.screen.Print("New pass configuration (Y/N)?  (N) ");
  bool esc = false;
  const std::string answer = text::Upper(text::Left(ReadAnswer(st, 1, &esc), 1));
  BlankRow(st, st.core.textRows - 2);
  if (esc) return;
  if (answer == "Y") {
    o.fadePass += 1;
    o.fadePoint = 0;
    if (o.fadePass > 26) o.fadePass = 1;
  }
  o.fadePoint += 1;
  if (o.fadePoint > 9) o.fadePoint = 0;
  const std::string name = "(" + ObjectNamePrefix(st) + ")" + std::string(1, static_cast<char>(65 + o.fadePass)) +
                           std::string(1, static_cast<char>('0' + o.fadePoint));
  RefreshStamps(st);
  t.PendingRecord = text::Pad(Key(name) + t.ReceiptStamp + "+" + text::Mid(t.ReportStamp, 2) +
                                  text::Left(position, 18) + "oFade point",
                              kRecordWidth);
  // A point of a name already listed (counters of an earlier run) takes its place.
  int slot = FindStation(st, Key(name));
  if (slot < 0) {
    slot = AddStation(st, Key(name));
  } else {
    t.ObjectInterval[slot] = 8;
    t.ObjectNextTime[slot] = Now(st);
  }
  StoreOwnRecord(st, slot);
}
