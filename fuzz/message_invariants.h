// The shape the message lists must keep whatever reception is fed: counts
// within capacity, entries within their widths, the MAIL row counter and
// the bulletin list in range and in text order. Empty when all hold.
#pragma once

#include <string>

#include "station/station.h"

inline std::string CheckMessageInvariants(const Station& st) {
  const MessageState& m = st.msg;
  if (m.inCount < 0 || m.outCount < 0 || m.outCount > MessageState::kMaxOutgoing) return "message counts";
  if (m.inCount + m.outCount > MessageState::kMaxMessages) return "incoming and outgoing past 22";
  for (int i = 1; i <= m.inCount; ++i)
    if (m.inMessages[i].size() > 76 || m.inMessages[i].empty()) return "incoming entry " + std::to_string(i);
  if (m.mailRow < 0 || m.mailRow > MessageState::kMailRows) return "MAIL row counter";
  for (int r = 1; r <= MessageState::kMailRows; ++r)
    if (!m.mailLog[r].empty() && m.mailLog[r].size() != 80) return "MAIL row width " + std::to_string(r);
  if (m.bulletinCount < 0 || m.bulletinCount > MessageState::kMaxBulletins) return "bulletin count";
  for (int i = 1; i <= m.bulletinCount; ++i) {
    if (m.bulletins[i].size() != 80) return "bulletin width " + std::to_string(i);
    if (i > 1 && m.bulletins[i] < m.bulletins[i - 1]) return "bulletin order at " + std::to_string(i);
  }
  for (int i = 1; i <= m.inCount; ++i)
    if (m.inDupes[i] < 0) return "duplicate count";
  return "";
}
