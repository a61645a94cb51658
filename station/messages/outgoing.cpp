// Outgoing messages: the queue and its retry schedule (one message in flight
// per addressee), the send, erase and kill keys, and the main-loop tick.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text.h"
#include "station/station.h"

namespace {

// With the 9-character addressee, two colons, "{" and one digit, a full text of 67 makes a
// transmitted line of 80 characters.
constexpr int kMaxText = 67;
// Seconds, grown before it is first used: the automatic sends of an entry are followed by waits of
// 14, 23, then 36.5 seconds, up to MaximumPeriod.
constexpr float kFirstInterval = 8;

// The clamped counts keep slot loops, and the shifts that read slot i + 1, inside the arrays even
// if a stored count is out of range.
int OutCount(const Station& st) { return std::clamp(st.msg.outCount, 0, MessageState::kMaxOutgoing); }
int InCount(const Station& st) { return std::clamp(st.msg.inCount, 0, MessageState::kMessageSlots - 1); }

// The mark takes the first six text columns: three of prefix, nine of addressee and the ":" put
// the text at column 14.
bool Answered(const std::string& entry) {
  std::string mark = text::Upper(text::Cols(entry, 14, 19));
  return mark == "*ACK* " || mark == "*REJ* ";
}

bool IsBulletin(const std::string& entry) { return text::Upper(text::Cols(entry, 4, 6)) == "BLN"; }

// The path an entry goes out on: the current one for "To ", else the saved
// path of its two-letter name (unchanged when no such path is saved).
void EntryPath(Station& st, const std::string& entry) {
  if (text::Left(entry, 3) == "To ") {
    // Needed even for the default path, since an earlier entry in the same pass may have switched
    // to a saved one.
    ChangeUnprotoPath(st, st.config.unprotoPath);
    return;
  }
  const std::string name = text::Left(entry, 2);
  for (int i = 1; i <= kSavedPaths; ++i) {
    const std::string& slot = st.config.savedPaths[i];
    if (text::At(slot, 1) != '*' && text::Left(slot, 2) == name) {
      ChangeUnprotoPath(st, text::RTrim(text::Mid(slot, 3)));
      return;
    }
  }
}

// Closes the gap by moving the later entries down, text, due time and interval together. The slot
// must be within 1..count, so the queue must not be empty.
void RemoveOutgoing(Station& st, int slot) {
  auto& m = st.msg;
  int n = OutCount(st);
  for (int i = slot; i < n; ++i) {
    m.outMessages[i] = m.outMessages[i + 1];
    m.outNextTime[i] = m.outNextTime[i + 1];
    m.outInterval[i] = m.outInterval[i + 1];
  }
  m.outMessages[n].clear();
  m.outNextTime[n] = m.outInterval[n] = 0;
  m.outCount = n - 1;
}

bool MessageKeysApply(const Station& st) {
  return st.ui.screenName == "MSGS" || st.core.displayClass == "CGA";
}

}  // namespace

void TimedNotice(Station& st, const std::string& text, float seconds, int colour) {
  NoticeLine(st, text, colour);
  st.msg.noticeUntil = Now(st) + seconds;
  // Zero means no notice is up, so a deadline of exactly 0 is nudged off it.
  if (st.msg.noticeUntil == 0) st.msg.noticeUntil = 0.001f;
}

// Walks the queue from the oldest entry and handles just the first unacknowledged one per
// addressee; later ones wait until that is acknowledged or removed. It also recomputes pending and
// nextWakeup, which MessageTick relies on.
void SendMessages(Station& st, const std::string& selection, bool manual) {
  auto& m = st.msg;
  if (!TransmitAllowed(st, manual)) return;
  const float now = Now(st);
  // The fallback wake-up, 750 seconds ahead; the loop only brings it closer.
  m.nextWakeup = now + 750;
  m.pending = false;
  std::vector<std::string> seen;
  for (int i = 1; i <= OutCount(st); ++i) {
    const std::string entry = m.outMessages[i];
    // Skipped before the addressee is noted, so an acknowledged entry lets the next one to that
    // station through.
    if (text::Upper(text::Cols(entry, 14, 19)) == "*ACK* ") continue;
    const std::string addressee = text::Cols(entry, 4, 12);
    if (std::find(seen.begin(), seen.end(), addressee) != seen.end()) continue;
    m.pending = true;
    if (m.outNextTime[i] > now && m.outNextTime[i] < m.nextWakeup) m.nextWakeup = m.outNextTime[i];
    const bool bulletin = IsBulletin(entry);
    // Due at its time exactly too: a wake-up at that time must find it due.
    bool send = m.outNextTime[i] <= now || manual;
    // A hold wins over manual as well as over the due time.
    if ((bulletin && selection == "M") || (!bulletin && selection == "U")) send = false;
    if (send) {
      EntryPath(st, entry);
      PathCheck(st);
      TransmitLine(st, ":" + text::Mid(entry, 4));
      if (!manual) {
        float sentAt = Now(st);  // a path change may have waited
        m.outInterval[i] = std::min(m.outInterval[i] * 1.5f + 2, MaximumPeriod(st));
        m.outNextTime[i] = sentAt + m.outInterval[i];
        m.nextWakeup = std::min(m.nextWakeup, m.outNextTime[i]);
      }
    }
    if (bulletin) StoreBulletin(st, OwnCall(st), text::Trim(addressee), text::Mid(entry, 13));
    // Noted even when nothing was sent, so an entry not yet due still keeps its place ahead of
    // later ones.
    seen.push_back(addressee);
  }
}

void MessageTick(Station& st) {
  auto& m = st.msg;
  const float now = Now(st);
  // The one-second slack keeps a slight backward step of the clock from counting as midnight. An
  // entry due at 86410 becomes due at 10, or at its interval if that is smaller.
  if (now < m.lastTick - 1) {
    // Midnight passed: the retry times start again from the new day's clock.
    for (int i = 1; i <= OutCount(st); ++i) m.outNextTime[i] = std::min(m.outNextTime[i] - 86400, m.outInterval[i]);
    // The old wake-up belongs to yesterday's clock; zero makes the check below run SendMessages in
    // this same tick.
    m.nextWakeup = 0;
  }
  m.lastTick = now;
  if (m.noticeUntil != 0 && now >= m.noticeUntil) {
    m.noticeUntil = 0;
    BlankRow(st, st.core.textRows - 1);
  }
  if (OutCount(st) > 0 && now >= m.nextWakeup) SendMessages(st);
}

// Picks the first answered entry; failing that, and only when typed, the first non-bulletin, then
// slot 1. An automatic call therefore never drops an unanswered entry.
bool EraseOwnMessage(Station& st, bool automatic) {
  auto& m = st.msg;
  int n = OutCount(st);
  int slot = 0;
  for (int i = 1; i <= n && !slot; ++i)
    if (Answered(m.outMessages[i])) slot = i;
  bool releaseFirst = false;
  if (!slot && !automatic) {
    for (int i = 1; i <= n && !slot; ++i)
      if (!IsBulletin(m.outMessages[i])) slot = i;
    if (!slot && n > 0) {
      slot = 1;
      releaseFirst = true;
    }
  }
  if (!slot) return false;
  RemoveOutgoing(st, slot);
  // Only bulletins are left here, so the one moving up to slot 1 is made due at once with a fresh
  // interval.
  if (releaseFirst && m.outCount > 0) {
    m.outNextTime[1] = Now(st) - 1;
    m.outInterval[1] = kFirstInterval;
    SendMessages(st);
  }
  ShowMessages(st);
  return true;
}

void EraseMessages(Station& st) {
  if (MessageKeysApply(st)) EraseOwnMessage(st, false);
}

// New first slot after each call: the entry in slot 1 goes and the rest move down with their
// duplicate counts.
void KillOldMessage(Station& st) {
  auto& m = st.msg;
  int n = InCount(st);
  if (n > 0) {
    for (int i = 1; i < n; ++i) {
      m.inMessages[i] = m.inMessages[i + 1];
      m.inDupes[i] = m.inDupes[i + 1];
    }
    m.inMessages[n].clear();
    m.inDupes[n] = 0;
  }
  m.inCount = std::max(0, n - 1);
  ShowMessages(st);
}

void KillMessages(Station& st) {
  if (MessageKeysApply(st)) KillOldMessage(st);
}

void EnterMessage(Station& st) {
  auto& m = st.msg;
  auto& t = st.tables;
  bool removed = true;
  // From nine entries on, an answered one must make room; if none is answered, the new message is
  // refused.
  if (OutCount(st) >= 9) removed = EraseOwnMessage(st, true);
  if (!removed || OutCount(st) >= MessageState::kMaxOutgoing || OutCount(st) + InCount(st) > 21) {
    st.pf.speaker.Bell();
    TimedNotice(st, " *** Outgoing MSG buffer full!   ", 12);
    return;
  }
  const int slot = OutCount(st) + 1;
  // The slot is claimed while still empty so the screen shows it during the prompts; every early
  // exit below has to go through cancel to give it back.
  m.outCount = slot;
  m.outMessages[slot].clear();
  ShowMessages(st);

  std::string proposal;
  // The proposed addressee is the hooked station, else that of the previous outgoing entry, else
  // the sender of the last incoming message. Using the hook also releases it.
  if (t.HookedIndex >= 0 && t.HookedIndex < kPosSlots) {
    proposal = text::Pad(text::Left(t.PosList[t.HookedIndex], 9), 9);
    t.HookedIndex = -1;
  } else if (slot > 1) {
    proposal = text::Cols(m.outMessages[slot - 1], 4, 12);
  }
  if (text::Trim(proposal).empty() && InCount(st) > 0) proposal = text::Left(m.inMessages[InCount(st)], 9);
  proposal = text::Trim(proposal);
  // A repeated bulletin addressee moves on to the next number: "BLN3" proposes "BLN4", and "BLN9"
  // goes round to "BLN0".
  if (text::Upper(text::Left(proposal, 3)) == "BLN" && proposal.size() >= 4) {
    char& c = proposal[3];
    c = c == '9' ? '0' : static_cast<char>(c + 1);
  }

  auto cancel = [&] {
    m.outMessages[slot].clear();
    m.outCount = slot - 1;
    ShowMessages(st);
  };
  bool escaped = false;
  std::string typed = PromptInput(st, "To:" + proposal, &escaped, 40);
  if (escaped) return cancel();
  if (!typed.empty() && typed[0] == ' ') typed.erase(0, 1);
  if (!typed.empty()) proposal = typed;
  std::string prefix = "To ";
  int slash = text::Find(proposal, "/");
  // "N0CALL/ab" gives the addressee "N0CALL" and the prefix "AB ", which EntryPath looks up among
  // the saved paths. With fewer than two letters after the slash the prefix stays "To ".
  if (slash) {
    std::string name = text::Upper(text::Left(text::Trim(text::Mid(proposal, slash + 1)), 2));
    if (name.size() == 2) prefix = name + " ";
    proposal = text::Left(proposal, slash - 1);
  }
  const std::string addressee = text::Pad(text::Left(text::Upper(text::Trim(proposal)), 9), 9);
  if (text::Trim(addressee).empty()) return cancel();

  std::string body = PromptInput(st, "Entr MsgText:           ", &escaped, kMaxText);
  if (escaped) body.clear();
  // Clearing the body sends the note through cancel below, which frees the claimed slot.
  if (addressee == "LOG      ") {
    // A note for the beacon list only; nothing goes out.
    if (!body.empty()) AppendBeaconText(st, text::Pad(">LOG      :" + body, kLatestWidth));
    body.clear();
  }
  const bool bulletin = text::Left(addressee, 3) == "BLN";
  if (text::Trim(body).empty() || (!bulletin && st.tx.masterSlave == -1)) return cancel();
  // At least 6 characters, so the acknowledgement mark never covers the number.
  body = text::Left(body, kMaxText);
  if (body.size() < 6) body = text::Pad(body, 6);
  // Runs 1 to 9 and back to 1, so the number stays a single digit.
  m.messageNumber = m.messageNumber >= 9 || m.messageNumber < 0 ? 1 : m.messageNumber + 1;
  m.outMessages[slot] = prefix + addressee + ":" + body + "{" + std::to_string(m.messageNumber);
  // A second in the past makes it due in the SendMessages call below, unless an earlier
  // unacknowledged entry to the same addressee holds it back.
  m.outNextTime[slot] = Now(st) - 1;
  m.outInterval[slot] = kFirstInterval;
  SendMessages(st);
  if (st.config.dxClusterFlag == 0)
    AppendBeaconText(st, text::Pad(">" + text::Mid(m.outMessages[slot], 4), kLatestWidth));
  ShowMessages(st);
}
