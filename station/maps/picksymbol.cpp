// Choosing a symbol from the one-key symbol menus, and the chart of every
// symbol in code order.
#include <string>

#include "platform/screen.h"
#include "station/core/core.h"
#include "station/maps/maps.h"
#include "station/station.h"
#include "station/ui/ui.h"

namespace {

// One menu: its text, its answer keys and the code of each key; "." opens a
// further menu (by the key's name in `Next`).
struct SymbolMenu {
  const char* text;
  const char* keys;
  const char* codes;
};

const SymbolMenu kTop = {"SYMBOLS:  Bldings, DF, Fire, Mobiles, Objects, Packet, Special, WX",
                         "DFLMOPSW", "\\:L....W"};
const SymbolMenu kBuildings = {"BUILDINGS:  FireDept, Hospital, Lighthouse, QTH, School, Yagi-qth",
                               "FHLQSY", "dhL-Ky"};
const SymbolMenu kSpecial = {"SPECIAL:  Ant, Buoy, IOTA, Milepost, School, VorTac", "ABIMSV",
                             "rNimKV"};
const SymbolMenu kObjects = {
    "OBJECTs: 0-9, Area, Bars, Circle, Dot, Hump, J, Kross, Quake, U, X, Z",
    "0123456789ABCDHJKQUXZ", "0123456789l!o/),+Qu.z"};
const SymbolMenu kMobiles = {
    "MOBILES:  Air Balloon Helo Jet biKe Orbiting Pwrboat Rail Sail Vehicls...", "ABHJKOPRSV",
    "'OX^bSs=Y."};
const SymbolMenu kVehicles = {
    "VEHICLES:  Amblnce, Bus, Car, Firetrk, Jeep, LETTERS, Police, RV, Truck, Van", "ABCFJLPRTV",
    "aU>fj.PRkv"};
const SymbolMenu kLetters = {"SELECT VEHICLE LETTER between A - J", "ABCDEFGHIJ", "ABCDEFGHIJ"};
const SymbolMenu kPacket = {
    "PACKET TYPES:  BBS, Digi, Gate, Mbox, Node, Portable, QTH, TcpIp, dXcluster", "BDGMNPQTX",
    "[#&]x;-}%"};
const SymbolMenu kWeather = {
    "WEATHER: Cloudy slEEt Fog NWS snOw Prtlycdy Rain Storms... $unny Wx-rept", "CEFNOPRS$W",
    "(e{W*p\".$_"};
const SymbolMenu kStorms = {
    "STORMS:  Advisry, Emrgncy, Floods, Gale, Hurricane, torNado, Quake, Tstorm", "AEFGHNQT",
    "<!wg@tQT"};

// Asks one menu; returns the answer key (upper case, "" none) and sets
// `code` when the answer names a symbol.
std::string Ask(Station& s, const SymbolMenu& menu, char& code) {
  const std::string answer = MenuPrompt(s, menu.text);
  if (answer.size() != 1) return "";
  const std::string keys = menu.keys;
  const size_t at = keys.find(answer[0]);
  if (at == std::string::npos) return answer;
  const char c = menu.codes[at];
  if (c != '.') code = c;
  return answer;
}

}  // namespace

char PickSymbol(Station& s, char current) {
  char code = 0;
  const std::string a = Ask(s, kTop, code);
  if (a == "B") {
    Ask(s, kBuildings, code);
  } else if (a == "S") {
    Ask(s, kSpecial, code);
  } else if (a == "O") {
    Ask(s, kObjects, code);
  } else if (a == "M") {
    if (Ask(s, kMobiles, code) == "V" && Ask(s, kVehicles, code) == "L") Ask(s, kLetters, code);
  } else if (a == "P") {
    Ask(s, kPacket, code);
  } else if (a == "W") {
    if (Ask(s, kWeather, code) == "S") Ask(s, kStorms, code);
  }
  return code ? code : current;
}

void SymbolChart(Station& s) {
  pf::Screen& sc = s.pf.screen;
  ClearScreen(s);
  s.ui.screenName = "OTHR";   // a full-screen chart: no stations drawn on it
  MapGeometry(s);
  const double v = s.maps.v;
  sc.PrintAt(1, 1, "ASCII ORDER OF ");
  sc.PrintAt(2, 1, "APRS  SYMBOLS: ");
  for (int k = 33; k <= 125; ++k) {
    const double x = ((50 * k - 1500) % 600) + 35;
    const double y = 14 * v + v * (3 * k - 90);
    if (k == 'l') {
      // An area object needs its shape: a small yellow rectangle.
      DrawSymbol(s, 'l', y - 5, x - 8, x + 8, y + 5, 14 * 10 + 4, 0);
    } else {
      DrawSymbol(s, static_cast<char>(k), 0, 0, x, y, 14, 0);
    }
  }
  sc.Box(0, 0, 639, static_cast<int>(334 * v), 15);
}
