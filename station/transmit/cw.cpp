// Morse announcements on the loudspeaker. The tones are queued on the
// speaker, which plays them in the background: the station keeps receiving
// and answering keys while a text is sent.
#include <cctype>

#include "platform/text.h"
#include "station/station.h"

namespace {

constexpr double kToneHz = 800;

struct MorseEntry {
  char c;
  const char* code;
};

// Searched in this order; the blank's code is three rests.
constexpr MorseEntry kMorse[] = {
    {' ', "   "},    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},
    {'E', "."},      {'F', "..-."},   {'G', "--."},    {'H', "...."},   {'I', ".."},
    {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},   {'M', "--"},     {'N', "-."},
    {'O', "---"},    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},    {'S', "..."},
    {'T', "-"},      {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},
    {'Y', "-.--"},   {'Z', "--.."},   {'.', ".-.-.-"}, {',', "--..--"}, {'=', "-...-"},
    {'/', "-..-."},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},  {'4', "....-"},
    {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},
    {'0', "-----"},  {'?', "..--.."},
};

}  // namespace

std::string MorseCode(char c) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const MorseEntry& e : kMorse)
    if (e.c == up) return e.code;
  return "";
}

void SendCw(Station& st, const std::string& message) {
  StatusBox(st, " Sending CW", 14);
  st.core.traceLabel = "Inside CW";
  float speed = st.config.cwSpeed;
  if (!(speed >= 5)) speed = 5;
  const double u = 15.0 / speed;  // clock ticks
  pf::Speaker& sp = st.pf.speaker;
  for (char c : message) {
    const std::string code = MorseCode(c);
    if (code.empty()) continue;
    for (char symbol : code) {
      if (symbol == '.') sp.Tone(kToneHz, u);
      else if (symbol == '-') sp.Tone(kToneHz, 3 * u);
      else sp.Tone(0, 3 * u);
      sp.Tone(0, u);
    }
    sp.Tone(0, 3 * u);
  }
}
