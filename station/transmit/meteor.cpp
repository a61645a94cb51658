// Meteor-scatter set-up: the beam heading, transmitter power and duty cycle
// asked when the mode is switched on, and the short beacon they make.
#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "station/station.h"

namespace {

// One number from `low` to `high`; empty keeps `value`. A refused answer is
// asked again; false when the operator pressed Esc.
bool AskNumber(Station& st, const std::string& prompt, float low, float high, float& value) {
  for (;;) {
    bool esc = false;
    const std::string a = text::Trim(PromptInput(st, prompt + " (" + text::Num(value) + ")", &esc, 8));
    if (esc) return false;
    if (a.empty()) return true;
    const bool numeric = a.find_first_not_of("0123456789.") == std::string::npos &&
                         a.find_first_of("0123456789") != std::string::npos;
    const double v = numeric ? text::Val(a) : -1;
    if (numeric && v >= low && v <= high) {
      value = static_cast<float>(v);
      return true;
    }
    ObjectNotice(st, " A number from " + text::Num(low) + " to " + text::Num(high) + ", please... ");
  }
}

}  // namespace

bool MeteorScatterSetup(Station& st) {
  TransmitState& tx = st.tx;
  float heading = tx.beamHeading, power = tx.txPower, duty = tx.dutyCycle;
  if (!AskNumber(st, "Enter beam heading", 0, 360, heading) ||
      !AskNumber(st, "Enter transmitter power", 0, 99999, power) ||
      !AskNumber(st, "Enter XMT duty cycle in percent", 1, 100, duty)) {
    BlankRow(st, st.core.textRows - 2);
    return false;
  }
  tx.beamHeading = heading;
  tx.txPower = power;
  tx.dutyCycle = duty;
  // Heading in tens of degrees ("0"-"9", then letters from "A" for 100),
  // power as the whole square root of a tenth of the watts (at most "9").
  int headingCode = static_cast<int>(heading / 10) + 48;
  if (headingCode > 57) headingCode += 7;
  const int powerCode = std::min(57, static_cast<int>(std::sqrt(power / 10)) + 48);
  std::string& status = st.tables.LatestList[0];
  status = text::Pad(status, kLatestWidth);
  const std::string code = std::string("^") + static_cast<char>(headingCode) + static_cast<char>(powerCode);
  text::SetMid(status, 26, text::Pad(code, kLatestWidth - 25));
  BlankRow(st, st.core.textRows - 2);
  return true;
}
