// The main loop: one pass checks the housekeeping timer, applies a deferred
// GPS update, drains the TNC port line by line into received-packet
// processing, reads at most one key, and polls the auxiliary device. When
// nothing waits the pass sleeps on the platform until input or a timer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/serial.h"
#include "platform/text.h"
#include "station/station.h"

namespace {

// A random number 0 <= r < 1 from the station's own generator.
float NextRandom(CoreState& c) {
  c.randomSeed = c.randomSeed * 1103515245u + 12345u;
  c.lastRandom = static_cast<float>((c.randomSeed >> 8) & 0xFFFFFF) / 16777216.0f;
  return c.lastRandom;
}

// Reads one line from the auxiliary port (CR or LF ends it), waiting at most
// `timeout` seconds.
std::string ReadAuxLine(Station& st, float timeout) {
  pf::SerialPort* p = AuxPort(st);
  std::string& buf = st.core.auxAssembly;
  float start = Now(st);
  while (p) {
    size_t end = buf.find_first_of("\r\n");
    if (end != std::string::npos) {
      std::string line = buf.substr(0, end);
      buf.erase(0, end + 1);
      return line;
    }
    if (std::fabs(Now(st) - start) >= timeout) break;
    if (p->Waiting() > 0) {
      buf += p->Read();
      continue;
    }
    st.pf.Idle(0.05);
  }
  std::string line = buf;
  buf.clear();
  return line;
}

bool DevicesOn(Station& st) { return st.gps.offGps == 0; }

// Pass step 4: every waiting line into received-packet processing.
void ReceiveStep(Station& st) {
  pf::SerialPort* p = TncPort(st);
  if (!p || st.config.tncKind != "TNC") return;
  // A whole line already gathered is processed too: it must not wait for
  // the next burst of characters.
  bool lineReady = st.core.rxAssembly.find('\r') != std::string::npos;
  if (p->Waiting() <= kRxThreshold && !lineReady) return;
  st.core.traceLabel = "In DoRcvPkt";
  ReceivePackets(st);
  st.core.traceLabel.clear();
}

// Pass steps 8 and 9: devices on the auxiliary port.
void DeviceSteps(Station& st) {
  const StationConfig& c = st.config;
  pf::SerialPort* aux = AuxPort(st);
  float now = Now(st);
  // Characters already gathered from the port count as waiting.
  auto auxWaiting = [&] { return aux->Waiting() + static_cast<int>(st.core.auxAssembly.size()); };
  if (c.gpsAuxFlag != 0 && aux && DevicesOn(st) && auxWaiting() > 40 &&
      std::fabs(now - st.gps.lastGpsRead) > c.devicePeriod) {
    StatusBox(st, " Getting NMEA fix... ", 10);
    while (aux->Waiting() > 500) aux->Read(250);
    float start = Now(st);
    while (true) {
      std::string line = ReadAuxLine(st, 1);
      if (DecodeNmea(st, line)) break;
      if (std::fabs(Now(st) - start) > 3 || auxWaiting() < 40) break;
    }
    st.gps.lastGpsRead = Now(st);
    Housekeeping(st);
  } else if (c.hspFlag != 0 && c.gpsTncFlag != 0 && DevicesOn(st)) {
    HspSwitch(st);
  }
  now = Now(st);
  if ((c.wxFlag != 0 || c.dfFlag != 0) && aux && DevicesOn(st) && aux->Waiting() > 1 &&
      std::fabs(now - st.wx.lastDeviceRead) > c.devicePeriod) {
    st.wx.lastDeviceRead = now;
    if (c.wxFlag != 0) ReadWxStation(st);
    else ReadDfUnit(st);
    st.tables.CurrentIndex = 0;
    st.tables.PendingRecord = st.tables.PosList[0];
    UpdateStation(st);
  } else if (c.dfspFlag != 0) {
    pf::SerialPort* tnc = TncPort(st);
    if (tnc && !tnc->Dsr()) {
      PacedWait(st, 4);
      DfSignalRead(st);
      st.tables.CurrentIndex = 0;
      st.tables.PendingRecord = st.tables.PosList[0];
      UpdateStation(st);
    }
  }
  now = Now(st);
  if (c.streetMapFlag != 0 && std::fabs(now - st.gps.lastStreetsOutput) > c.devicePeriod) {
    WriteStreetsSentences(st);
    st.gps.lastStreetsOutput = now;
  }
}

// Sleeps until something needs the loop: a key, port data, or the next timer.
void IdleUntilWork(Station& st) {
  if (st.pf.keys.KeyWaiting() || !st.ui.queuedCommand.empty()) return;
  double until = st.core.nextHousekeeping - Now(st);
  if (std::fabs(Now(st) - st.core.nextHousekeeping) > kHousekeepingGap) until = 0;
  double wait = std::clamp(until + kHousekeepingGap, 0.001, 1.0);
  if (st.core.deferred.stamp != 0 || st.gps.pendingStation >= 0) wait = std::min(wait, 0.25);
  // A cursor readout skipped while keys came fast is caught up soon after they stop.
  if (st.ui.readoutPending || st.maps.readoutPending) wait = std::min(wait, 0.05);
  if (st.core.stopAtElapsed >= 0) {
    double left = st.core.stopAtElapsed - st.core.runElapsed;
    wait = std::clamp(left, 0.001, wait);
  }
  pf::SerialPort* tnc = TncPort(st);
  pf::SerialPort* aux = AuxPort(st);
  bool partial = (tnc && tnc->Waiting() > 0) || (aux && aux->Waiting() > 0) ||
                 !st.core.rxAssembly.empty();
  if (partial) {
    // A few characters wait but not yet a whole line's worth: give the rest
    // of the line a moment to come.
    st.pf.clock.Sleep(std::min(wait, 0.01));
  } else {
    st.pf.Idle(wait);
  }
}

// A TNC whose device was missing at start-up is initialised once it opens.
void TncArrived(Station& st) {
  pf::SerialPort* tnc = TncPort(st);
  if (!st.core.tncAwaitingInit || !tnc || !tnc->IsOpen()) return;
  st.core.tncAwaitingInit = false;
  st.core.tncReconnects = tnc->Reconnects();
  InitTnc(st);
}

// A port that went away (USB unplugged, connection dropped) says so on the
// status row while the platform keeps reopening it.
void ShowPortProblems(Station& st) {
  std::string problem;
  for (pf::SerialPort* p : {TncPort(st), AuxPort(st)}) {
    if (p && problem.empty()) problem = p->Problem();
  }
  // Shown again on every run while it lasts: the top indicators print over it.
  if (problem != st.core.portProblem || !problem.empty()) {
    StatusBox(st, problem, problem.empty() ? 14 : 12);
    st.core.portProblem = problem;
  }
  // A network TNC's remark (an APRS-IS login answer) while nothing is wrong.
  std::string remark = TncPort(st) ? TncPort(st)->TakeRemark() : "";
  if (problem.empty() && !remark.empty()) StatusBox(st, remark, 11);
  TncArrived(st);
  // A TNC that came back (USB plugged in again, connection restored) may have
  // been powered off meanwhile: put it back into the state the station needs.
  pf::SerialPort* tnc = TncPort(st);
  if (tnc && tnc->Reconnects() != st.core.tncReconnects) {
    st.core.tncReconnects = tnc->Reconnects();
    InitTnc(st);
  }
}

}  // namespace

void StoreViewRing(Station& st, const std::string& line) {
  CoreState& c = st.core;
  c.viewRingSlot = (c.viewRingSlot + 1) % kViewRingUsed;
  c.viewRing[c.viewRingSlot] = line;
  ++c.rxLineCount;
}

void ApplyDeferredUpdate(Station& st) {
  DeferredUpdate& d = st.core.deferred;
  StationTables& t = st.tables;
  int target = d.target;
  t.CurrentIndex = target;
  d.target = -1;
  t.PendingRecord = d.record;
  d.stamp = 0;
  UpdateStation(st);
  if (target >= 0 && target < kPosSlots) t.PendingRecord = t.PosList[target];
}

void Housekeeping(Station& st) {
  CoreState& c = st.core;
  const StationConfig& cfg = st.config;
  float now = Now(st);
  c.nextHousekeeping = now + c.lastRandom;
  RefreshStamps(st);
  c.randomSeed = static_cast<unsigned>(now * 1000.0f) ^ 0x5EED;
  NextRandom(c);
  if (std::fabs(now - c.lastReceiveTime) > 9) {
    c.receiving = false;
    if (cfg.dxClusterFlag != 0) SortDxList(st);
  }
  NetCycle(st);
  AdvanceHourIfChanged(st);
  if (st.tables.AlarmRaised) RunMovementAlarm(st);
  if (cfg.screenSaverFlag != 0 && std::fabs(now - c.lastCommandTime) > 300) {
    ClearScreen(st);
    st.pf.screen.PrintAt(1, 1, "ScrnSaved...");
    c.screenSaved = true;
  }
  TransmitTick(st);
  TopIndicators(st);
  ShowPortProblems(st);
  c.hfFactor = cfg.hfFlag != 0 ? 2 : 1;
  if (st.files.beaconLogRequested) {
    st.files.beaconLogRequested = false;
    SaveBeaconLog(st);
  }
  if (std::fabs(now - c.lastChannelLoad) >= 15) {
    c.lastChannelLoad = now;
    ChannelLoadMeter(st);
  }
  RestoreFadeAfterReload(st);
  MeteorDuties(st);
}

// Hour change: when the hour recorded in the current heard-table column is
// not the current hour, the table moves on a column; the beam heading and
// the MAIL log tick go with it.
void AdvanceHourIfChanged(Station& st) {
  StationTables& t = st.tables;
  // Column 0 only starts the table: a run started between 00:00 and 00:59
  // must still move on to column 1, or that hour's counts are never shown
  // or saved.
  if (t.HourColumn != 0 && t.HeardTable[t.HourColumn][0] == t.CurrentHour) return;
  AdvanceHourColumn(st);
  CancelBeamHeading(st);
  MailTimeTick(st);
}

namespace {

bool Pass(Station& st) {
  CoreState& c = st.core;
  if (c.ended) return false;
  if (st.pf.quitRequested) {
    QuitStation(st, true);
    return false;
  }
  if (StopDue(st)) return false;
  c.lastErrorNumber = 0;
  st.pf.Refresh();
  float now = Now(st);
  if (std::fabs(now - c.nextHousekeeping) > kHousekeepingGap) Housekeeping(st);
  MessageTick(st);
  if (c.deferred.stamp != 0 && Now(st) - c.deferred.stamp > 2.3f) ApplyDeferredUpdate(st);
  CommitPendingGps(st);
  ReceiveStep(st);
  TncArrived(st);
  if (c.ended || StopDue(st)) return !c.ended && !c.stopRequested;
  c.workLine.clear();
  if (st.config.mouseFlag != 0) {
    pf::SerialPort* aux = AuxPort(st);
    if (aux && aux->Waiting() > 2) {
      std::string key = PollMouse(st);
      if (!key.empty()) st.pf.keys.Push(key);
    }
  }
  bool hadKey = st.pf.keys.KeyWaiting() || !st.ui.queuedCommand.empty();
  DispatchKey(st);
  if (c.ended) return false;
  if (hadKey) c.screenSaved = false;
  DeviceSteps(st);
  if (c.ended) return false;
  if (c.stopWhenDrained) {
    pf::SerialPort* p = TncPort(st);
    if (p && p->Drained() && p->Waiting() == 0 && c.rxAssembly.empty() &&
        !st.pf.keys.KeyWaiting()) {
      c.stopRequested = true;
      return false;
    }
  }
  IdleUntilWork(st);
  // A close or stop signal taken in while idling is quit by the next pass,
  // which writes the backup; it must not end the loop before that.
  if (!c.ended && st.pf.quitRequested && !c.stopRequested) return true;
  return !c.ended && !StopDue(st);
}

}  // namespace

bool MainLoopPass(Station& st) {
  try {
    return Pass(st);
  } catch (const RunStopped& stop) {
    if (stop.quit) {
      // A signal or a closed window in the middle of a prompt or menu: quit
      // without answering it.
      QuitStation(st, true);
    } else {
      st.core.stopTaken = true;
    }
    return false;
  } catch (const std::exception& fault) {
    if (st.core.errorTrapOff) {
      // Diagnostic mode: the lists are kept, then the fault goes on to the
      // runtime, which names it and aborts (a core dump for the debugger)
      // instead of the dump screen.
      const std::string name = "CR" + text::Left(st.tables.ReceiptStamp, 6) + ".BK";
      KeepLists(st, "BAKS\\" + name, name);
      throw;
    }
    FatalFault(st, dynamic_cast<const std::bad_alloc*>(&fault) ? err::kOutOfMemory : err::kInternal);
    return false;
  }
}

void MainLoop(Station& st) {
  while (MainLoopPass(st)) {
  }
}

bool QuitStation(Station& st, bool confirmed) {
  CoreState& c = st.core;
  c.fileScratch = "SYSTEM\\RESTORE.TNC";
  if (!st.pf.files.Exists("SYSTEM\\RESTORE.TNC")) {
    st.pf.screen.PrintAt(c.textRows - 4, 2, "File " + c.fileScratch + " not found!...");
  }
  if (!confirmed) {
    if (!QuitScreen(st)) {
      if (StopDue(st)) return false;
      ResumedProcessing(st);
      return false;
    }
  } else {
    // The window was closed: the beacon question takes its default.
    c.quitting = true;
    st.pf.keys.Discard();
    st.pf.keys.Push("\r");
  }
  c.quitting = true;
  RestoreTnc(st);
  SaveBackup(st, "BACKUP.BK");
  if (st.files.lastSaveFailed && !confirmed) {
    // The working picture would be lost with the program: let the operator
    // free the disk or make the folder and come back, rather than end silently.
    st.pf.screen.PrintAt(c.textRows - 2, 2,
                         "Backup NOT saved!  Q quits anyway, any other key returns to VEMO  ");
    std::string key = text::Upper(WaitKey(st));
    if (!key.empty() && key != "Q") {
      c.quitting = false;
      InitTnc(st);
      ResumedProcessing(st);
      return false;
    }
  }
  if (st.files.lastSaveFailed) {
    // Ending anyway (or unable to ask): the lists go where the user can
    // still find them, and the program says where.
    std::string kept = KeepLists(st, "", "BACKUP.BK");
    if (kept.empty()) {
      c.exitNote = "vemo: BAKS\\BACKUP.BK could not be written, nor any other place: "
                   "the lists heard in this run are lost";
      c.exitStatus = 1;
    } else {
      c.exitNote = "vemo: BAKS\\BACKUP.BK could not be written; the lists were saved to " + kept;
    }
  }
  c.ended = true;
  return true;
}
