// Temporary bodies so others can link against the core interfaces.
#include "station/station.h"

// Gives the core interfaces bodies that link but do almost nothing: drawing, port and
// configuration calls return at once, and the rest hand back an empty or fixed result. The state
// changed is the last error number and the ended flag, and the platform is used just to read the
// clock. Calls that would ask the operator something come back immediately with an empty string
// and leave the bool they were pointed at untouched.
void StatusBox(Station&, const std::string&, int) {}
void NoticeLine(Station&, const std::string&, int) {}
void PromptBox(Station&) {}
void ClearScreen(Station&) {}
void RowLayout(Station&, int) {}
void FrameRows(Station&, int, int, int) {}
void DrawBanner(Station&) {}
void BlankRow(Station&, int) {}
std::string ReadAnswer(Station&, int, bool*) { return {}; }
std::string PromptInput(Station&, const std::string&, bool*, int) { return {}; }
std::string WaitKey(Station&) { return {}; }
// The number stays set until a caller clears it. StartUp zeroes it before LoadConfig and takes a
// non-zero value afterwards as the cue for the new-user setup.
ErrorAction RecoverableError(Station& st, int n) { st.core.lastErrorNumber = n; return ErrorAction::kContinue; }
void FatalErrorDump(Station& st, int) { st.core.ended = true; }
// The vector is left as it was, so callers must test the result before using it.
bool ReadTextFile(Station&, const std::string&, std::vector<std::string>&) { return false; }
void Beep(Station&, double, double) {}
std::string StationCommandLine(int, char**) { return {}; }
void ParseCommandLine(Station&, const std::string&) {}
void StartUp(Station&, const std::string&) {}
void MainLoop(Station&) {}
bool MainLoopPass(Station&) { return false; }
void Housekeeping(Station&) {}
void ApplyDeferredUpdate(Station&) {}
void StoreViewRing(Station&, const std::string&) {}
bool QuitStation(Station&, bool) { return true; }
float Now(Station& st) { return st.pf.clock.Timer(); }
bool StopDue(Station&) { return false; }
void ConfigDefaults(Station&) {}
void LoadConfig(Station&, const std::string&) {}
std::vector<std::string> ConfigLines(Station&) { return {}; }
void ApplyConfigLines(Station&, const std::vector<std::string>&) {}
void SaveConfig(Station&) {}
void NewUserSetup(Station&, const std::string&) {}
std::string SetupMenu(Station&) { return {}; }
void PosRatePrompt(Station&) {}
std::string OwnCall(Station&) { return {}; }
void OpenPorts(Station&) {}
void InitTnc(Station&) {}
std::string UnprotoHead(Station&) { return "UN APRS"; }
void ReadTncLine(Station&, float) {}
void PacedWait(Station&, float) {}
int PaceFactor(const std::string&) { return 1; }
void PlainWait(Station&, float) {}
void DrainTnc(Station&) {}
void TransmitLine(Station&, const std::string&) {}
void ChangeUnprotoPath(Station&, const std::string&) {}
void SendStatusExchange(Station&, const std::string&) {}
void TncTerminal(Station&, const std::string&, const std::string&) {}
void AuxTerminal(Station&) {}
void RestoreTnc(Station&) {}
void SendTnc(Station&, const std::string&) {}
void SendTncCommand(Station&, const std::string&) {}
// Null is a legal answer that callers have to test for, as SendTnc and DrainTnc do.
pf::SerialPort* TncPort(Station&) { return nullptr; }
pf::SerialPort* AuxPort(Station&) { return nullptr; }
