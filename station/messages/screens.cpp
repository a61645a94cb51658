// The message screens: MSGS (own traffic), MAIL (traffic between other
// stations) and BLTNS (bulletins).
#include <algorithm>

#include "platform/text.h"
#include "station/station.h"
#include "station/stations/lists_draw.h"

namespace {

// An entry without its "{" and message number.
std::string WithoutNumber(const std::string& entry) {
  int brace = text::FindLast(entry, "{");
  return brace ? text::Left(entry, brace - 1) : entry;
}

bool Cga(const Station& st) { return st.core.displayClass == "CGA"; }

void MessagesScreen(Station& st) {
  KeepMapPage(st);
  ClearScreen(st);
  st.ui.screenName = "MSGS";
  const int R = Rows(st);
  FrameRows(st, 1, R - 3, 9);
  Put(st, 2, 4, " ALL MESSAGES TO/FROM YOU ", 15, 9);
  Put(st, 4, 1, " You may have a max of 10 outgoing  or 23 incoming lines until the screen fills.", 14);
  Put(st, 5, 1, " Then msgs will be REJected.   Use E to erase your lines or  K to kill old msgs.", 14);
  Put(st, 6, 1, " For minimum QRM,  please choose the minimum  UNPROTO  path for real time chats.", 14);
}

// The own lines at the bottom of the screen, ending above the prompt row:
// outgoing first, then incoming below a magenta line. When they do not all
// fit, the oldest incoming lines are left off the screen (not the list).
void MessageRows(Station& st) {
  const auto& m = st.msg;
  const int R = Rows(st);
  const int h = CellH(st);
  const int last = R - 3;
  const int first = Cga(st) ? 2 : 8;
  const int out = std::clamp(m.outCount, 0, MessageState::kMaxOutgoing);
  const int in = std::clamp(m.inCount, 0, MessageState::kMessageSlots - 1);
  const int room = std::max(0, last - first + 1);
  const int outShown = std::min(out, room);
  const int inShown = std::min(in, room - outShown);
  const int top = last - outShown - inShown + 1;
  if (!Cga(st))
    for (int r = first; r < top; ++r) Put(st, r, 1, text::Spaces(80));
  else if (top - 1 >= first)
    Put(st, top - 1, 1, text::Spaces(80));  // the row a removed entry left
  int row = top;
  for (int i = 1; i <= outShown; ++i) {
    const std::string& e = m.outMessages[i];
    int colour = text::Upper(text::Cols(e, 14, 18)) == "*ACK*" ? 10 : 14;
    Put(st, row++, 1, text::Pad(text::Left(text::Pad(WithoutNumber(e), 67), 80), 80), colour);
  }
  const int split = row;
  for (int i = in - inShown + 1; i <= in; ++i)
    Put(st, row++, 1, text::Pad("Fm " + text::Left(WithoutNumber(m.inMessages[i]), 77), 80), 11);
  // Printed rows cover their cells' pixels: the lines go on afterwards.
  if (inShown > 0 && outShown > 0) st.pf.screen.Line(0, (split - 1) * h, 639, (split - 1) * h, 13);
  if (st.ui.screenName == "MSGS") FrameRows(st, 1, R - 3, 9);
}

}  // namespace

void RefreshMessages(Station& st) {
  if (st.ui.screenName == "VIEW") {
    int y = (st.core.textRows - 1) * st.core.cellHeight - 1;
    st.pf.screen.Line(8, y, 200, y, 13);
    return;
  }
  if (!Cga(st) && st.ui.screenName != "MSGS") MessagesScreen(st);
  MessageRows(st);
}

void ShowMessages(Station& st) {
  if (!Cga(st) && st.ui.screenName != "MSGS") MessagesScreen(st);
  MessageRows(st);
}

int MessageLineCount(Station& st) {
  // Only a CGA display prints the own lines over the other screens.
  if (!Cga(st)) return 0;
  return std::clamp(st.msg.outCount, 0, MessageState::kMaxOutgoing) +
         std::clamp(st.msg.inCount, 0, MessageState::kMessageSlots - 1);
}

void ShowMail(Station& st) {
  const auto& m = st.msg;
  KeepMapPage(st);
  ClearScreen(st);
  st.ui.screenName = "MAIL";
  int row = std::clamp(m.mailRow, 0, MessageState::kMailRows);
  for (int k = 1; k <= MessageState::kMailRows; ++k) {
    row = row >= MessageState::kMailRows ? 1 : row + 1;
    Put(st, k, 1, text::Left(text::RTrim(m.mailLog[row]), 80), 7);
  }
  TimedNotice(st, "          READING THE MAIL ...    (APRS processing continues)", 13);
}

void ShowBulletins(Station& st) {
  auto& m = st.msg;
  KeepMapPage(st);
  ClearScreen(st);
  st.ui.screenName = "BLTNS";
  const int R = Rows(st);
  FrameRows(st, 1, R - 3, 13);
  Put(st, 2, 3, " BULLETINS OF GENERAL INTEREST  ", 15, 13);
  Put(st, 2, 52, " alt-E to ERASE Bltns ", 14);
  const int count = std::clamp(m.bulletinCount, 0, MessageState::kMaxBulletins);
  int groups = 0;
  for (int i = 1; i <= count; ++i)
    if (i == 1 || text::Left(m.bulletins[i], 4) != text::Left(m.bulletins[i - 1], 4)) ++groups;
  const bool gaps = count + groups <= 22 || R == 43;
  const int last = R - 3;
  int row = 4;
  for (int i = 1; i <= count && row <= last; ++i) {
    if (gaps && i > 1 && text::Left(m.bulletins[i], 4) != text::Left(m.bulletins[i - 1], 4)) ++row;
    if (row > last) break;
    Put(st, row++, 1, text::Left(text::RTrim(m.bulletins[i]), 80), 7);
  }
  FrameRows(st, 1, R - 3, 13);
  m.newBulletin = false;
}

void EraseBulletins(Station& st) {
  auto& m = st.msg;
  for (auto& row : m.bulletins) row.clear();
  m.bulletinCount = 0;
  ShowBulletins(st);
}
