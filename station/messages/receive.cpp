// Received message traffic: messages to this station with their
// acknowledgement or rejection, acknowledgements of our own messages,
// bulletins, and the MAIL log of traffic between other stations.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/text.h"
#include "station/station.h"

namespace {

constexpr int kRowWidth = 80;
constexpr int kMaxText = 67;

bool Slave(const Station& st) { return st.tx.masterSlave == -1; }

// The message number after the last "{" of an entry ("" when none).
std::string EntryNumber(const std::string& entry) {
  int brace = text::FindLast(entry, "{");
  return brace ? text::RTrim(text::Mid(entry, brace + 1)) : std::string();
}

// The number an "ack"/"rej" carries: up to a blank, "}" or the end.
std::string AckNumber(const std::string& after) {
  std::string n;
  for (char c : after) {
    if (c == ' ' || c == '}' || c == '{' || c == '\r' || c == '\n') break;
    n += c;
  }
  return n;
}

// The message number a received text carries: the one character after a "{"
// just before the end, or "{" and 1-5 letters or digits at the end, then
// optionally "}" and the number of a message of ours being acknowledged with
// it ("{MM}AA"). `at` is the column of that "{" (0 when none).
struct MessageNumber {
  std::string number, repliedTo;
  int at = 0;
};

MessageNumber ReadNumber(const std::string& line, int E) {
  MessageNumber n;
  const int L = static_cast<int>(line.size());
  if (L >= E + 12 && text::At(line, L - 1) == '{') {
    n.number = text::Right(line, 1);
    n.at = L - 1;
    return n;
  }
  const int brace = text::FindLast(line, "{");
  if (brace <= E + 10) return n;
  const std::string tail = text::Mid(line, brace + 1);
  const int close = text::Find(tail, "}");
  const std::string number = close ? text::Left(tail, close - 1) : tail;
  if (number.empty() || number.size() > 5) return n;
  for (char c : number)
    if (!std::isalnum(static_cast<unsigned char>(c))) return n;
  n.number = number;
  n.at = brace;
  if (close) n.repliedTo = text::Trim(text::Mid(tail, close + 1));
  return n;
}

void ViewMarker(Station& st, int colour) {
  if (st.ui.screenName != "VIEW") return;
  int y = (st.core.textRows - 1) * st.core.cellHeight - 1;
  st.pf.screen.Line(8, y, 200, y, colour);
}

}  // namespace

void ReceiveMessage(Station& st, std::string& line, int E, const std::string& sourceKey) {
  auto& m = st.msg;
  auto& t = st.tables;
  t.KindLabel = "Msg:";
  if (E < 1 || static_cast<int>(line.size()) < E + 10) return;
  // Addressee: up to the first blank at info 3..9, else info 1..9.
  int blank = text::Find(line, " ", E + 3);
  std::string addressee =
      (blank >= E + 3 && blank <= E + 9) ? text::Cols(line, E + 1, blank - 1) : text::Mid(line, E + 1, 9);
  addressee = text::Upper(text::Trim(addressee));
  const std::string sender = text::Pad(text::Left(sourceKey, 9), 9);
  const std::string own = text::Upper(text::Trim(text::Left(OwnCall(st), 9)));
  const std::string fromColon = text::Mid(line, E + 10);

  if (addressee != own || own.empty()) {
    if (text::Upper(text::Mid(line, E + 1, 3)) == "BLN") StoreBulletin(st, sender, addressee, fromColon);
    else StoreMail(st, sender, addressee, fromColon);
    ViewMarker(st, 5);
    return;
  }

  const std::string head = text::Upper(text::Mid(line, E + 11, 3));
  if (head == "?AP") {
    // The query is the message text (without its number): handed on as the
    // information field of a query line, so its area is read where a query
    // keeps it.
    const int numberAt = ReadNumber(line, E).at;
    const int end = numberAt ? numberAt - 1 : static_cast<int>(line.size());
    AnswerQuery(st, text::Left(line, E) + text::Cols(line, E + 11, end), E, 0);
    if (static_cast<int>(line.size()) < E + 17) return;
  }
  if (head == "ACK") {
    AcknowledgeReceived(st, sender, AckNumber(text::Mid(line, E + 14)));
    return;
  }
  if (head == "REJ") {
    // Only sounded: the message stays queued and keeps being retried.
    Beep(st, 800, 2);
    Beep(st, 1900, 2);
    Beep(st, 500, 2);
    return;
  }

  // A message to this station.
  const std::string entry = sender + text::Left(fromColon, kMaxText);
  const MessageNumber n = ReadNumber(line, E);
  const std::string& number = n.number;
  std::string reply = ":ack" + number;
  int dupe = 0;
  for (int i = 1; i <= std::min(m.inCount, MessageState::kMessageSlots - 1); ++i)
    if (m.inMessages[i] == entry) {
      dupe = i;
      break;
    }
  if (dupe) {
    int count = ++m.inDupes[dupe];
    t.KindLabel = "DUPE[" + std::to_string(count) + "] " + text::Left(line, 70);
    if (count > 3) {
      Beep(st, 500, 2);
      TimedNotice(st, " Your ACKS to " + text::Trim(sender) +
                          "may not be routed correctly.  Check your digipeater path", 12);
      Beep(st, 500, 2);
    }
  } else {
    if (m.inCount + 1 > MessageState::kMaxMessages - m.outCount || m.inCount + 1 >= MessageState::kMessageSlots) {
      reply = ":rej" + number;
    } else {
      int slot = ++m.inCount;
      m.inMessages[slot] = entry;
      m.inDupes[slot] = 0;
      RefreshMessages(st);
      if (st.config.dxClusterFlag == 0) {
        // The beacon list's copy without the message number.
        std::string shown = text::Mid(entry, 10);
        if (n.at) shown = text::Left(shown, n.at - E - 10);
        AppendBeaconText(st, text::Pad(sender + " " + shown, kLatestWidth));
      }
    }
    Beep(st, 1000, 3);
  }
  if (!Slave(st) && TransmitAllowed(st)) TransmitLine(st, ":" + sender + reply);
  // "{MM}AA": the sender's message also acknowledges our message AA.
  if (!n.repliedTo.empty()) AcknowledgeReceived(st, sender, AckNumber(n.repliedTo));
}

void AcknowledgeReceived(Station& st, const std::string& sender, const std::string& number) {
  auto& m = st.msg;
  if (number.empty()) return;
  const std::string who = text::Upper(text::Pad(text::Left(sender, 9), 9));
  const int count = std::min(m.outCount, MessageState::kMessageSlots - 1);
  for (int i = 1; i <= count; ++i) {
    std::string& e = m.outMessages[i];
    if (text::Cols(e, 4, 12) != who || text::Cols(e, 18, 19) == "* " || EntryNumber(e) != number) continue;
    text::SetMid(e, 14, "*ACK* ", 6);
    RefreshMessages(st);
    Beep(st, 500, 2);
    for (int j = i + 1; j <= count; ++j) {
      const std::string& next = m.outMessages[j];
      if (text::Cols(next, 4, 12) != who || text::Upper(text::Cols(next, 14, 19)) == "*ACK* ") continue;
      m.outNextTime[j] = Now(st) - 1;
      m.outInterval[j] = 8;
      break;
    }
    SendMessages(st);
    return;
  }
}

std::string MailTag(const std::string& sender, const std::string& addressee) {
  const std::string call = text::Trim(sender);
  int room = std::max(0, 10 - static_cast<int>(call.size()));
  return text::Pad(call + ">" + text::Right(text::Trim(addressee), room), 11);
}

void StoreMail(Station& st, const std::string& sender, const std::string& addressee,
               const std::string& fromColon) {
  auto& m = st.msg;
  if (text::Upper(text::Left(fromColon, 4)) == ":ACK") return;
  const std::string_view probe = text::TrimView(text::MidView(fromColon, 1, 68));
  for (int r = 1; r <= MessageState::kMailRows; ++r)
    if (text::TrimView(text::ColsView(m.mailLog[r], 12, 79)) == probe) return;
  const std::string tag = MailTag(sender, addressee);
  m.mailRow = m.mailRow >= MessageState::kMailRows || m.mailRow < 0 ? 1 : m.mailRow + 1;
  m.mailLog[m.mailRow] = text::Pad(tag + text::Left(fromColon, 71), kRowWidth);
  if (st.ui.screenName == "MAIL") ShowMail(st);
}

void StoreBulletin(Station& st, const std::string& sender, const std::string& addressee,
                   const std::string& fromColon) {
  auto& m = st.msg;
  const std::string call = text::Trim(sender);
  int len = std::min(9, static_cast<int>(call.size()));
  std::string key = call + ">" + (call.size() > 6 ? "B" : " ") +
                    text::Right(text::Trim(addressee), std::max(0, 10 - len));
  key = text::Pad(key, 12);
  int brace = text::Find(fromColon, "{", 2);
  std::string body = brace ? text::Left(fromColon, brace - 1) : fromColon;
  std::string row = text::Pad(key + body, kRowWidth);
  const int count = std::clamp(m.bulletinCount, 0, MessageState::kMaxBulletins);
  for (int i = 1; i <= count; ++i)
    if (m.bulletins[i] == row) return;
  m.newBulletin = true;
  for (int i = 1; i <= count; ++i)
    if (text::Left(m.bulletins[i], 12) == key) {
      m.bulletins[i] = row;  // the key leads the row, so the order holds
      return;
    }
  int at = 1;
  while (at <= count && m.bulletins[at] < row) ++at;
  if (at > MessageState::kMaxBulletins) return;  // it would be the row that falls off
  int n = std::min(count + 1, MessageState::kMaxBulletins);
  for (int i = n; i > at; --i) m.bulletins[i] = m.bulletins[i - 1];
  m.bulletins[at] = row;
  m.bulletinCount = n;
}

void MailTimeTick(Station& st) {
  auto& m = st.msg;
  int& r = m.mailRow;
  if (r > 0 && r <= MessageState::kMailRows) {
    int prev = r == 1 ? MessageState::kMailRows : r - 1;
    bool twoTicks = text::At(m.mailLog[r], 6) == '*' && text::At(m.mailLog[prev], 6) == '*';
    if (!twoTicks) ++r;
  }
  if (r <= 0 || r > MessageState::kMailRows) r = 1;
  m.mailLog[r] = text::Pad("TIME * TICK:" + st.pf.clock.DateText() + " " + st.pf.clock.TimeText(), kRowWidth);
}
