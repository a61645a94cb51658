// Message and bulletin traffic.
#pragma once

#include <array>
#include <string>

struct MessageState {
  /* Messages to and from this station */
  static constexpr int kMessageSlots = 23;   // slots 0..22; entries 1..count used
  static constexpr int kMaxOutgoing = 10;    // outgoing entries 1..10
  static constexpr int kMaxMessages = 22;    // incoming + outgoing together
  // "To " (or a two-letter path name and a blank), addressee (9), ":", text, "{" number.
  std::array<std::string, kMessageSlots> outMessages;
  std::array<float, kMessageSlots> outNextTime{};   // seconds since midnight
  std::array<float, kMessageSlots> outInterval{};   // current retry interval, seconds
  int outCount = 0;
  // Sender (9) + ":" + text + "{" + number, at most 76 characters.
  std::array<std::string, kMessageSlots> inMessages;
  std::array<int, kMessageSlots> inDupes{};         // copies received again
  int inCount = 0;
  int messageNumber = 0;                            // 1..9, wraps; 0 before the first

  /* MAIL log: traffic between other stations, 80-character rows 1..23 written cyclically */
  static constexpr int kMailSlots = 25;   // rows 0..24; 1..23 used
  static constexpr int kMailRows = 23;
  std::array<std::string, kMailSlots> mailLog;
  int mailRow = 0;                        // row written last, 0 before the first

  /* Bulletins: 80-character rows 1..count in text order */
  static constexpr int kBulletinSlots = 25;
  static constexpr int kMaxBulletins = 23;
  std::array<std::string, kBulletinSlots> bulletins;
  int bulletinCount = 0;
  bool newBulletin = false;

  /* Outgoing schedule */
  float nextWakeup = 0;          // earliest next send time among pending messages
  bool pending = false;          // an unacknowledged message waits
  float lastTick = -1;           // clock at the last MessageTick (midnight rebase)
  float noticeUntil = 0;         // a timed notice on the notice row comes down then; 0 none
};

struct Station;
// Hour change: a time-tick line in the MAIL log.
void MailTimeTick(Station& st);
// Message keys.
void ShowBulletins(Station& st);     // B: the BLTNS screen
void EraseMessages(Station& st);     // E: erase own lines (only on MSGS or a CGA display)
void KillMessages(Station& st);      // K with nothing hooked: KillOldMessage
void ShowMessages(Station& st);      // R: the MSGS screen
// The own lines again after a change (only a marker line on VIEW).
void RefreshMessages(Station& st);
void EnterMessage(Station& st);      // S
void ShowMail(Station& st);          // T: the MAIL screen
void EraseBulletins(Station& st);    // Alt-E on the BLTNS screen
int MessageLineCount(Station& st);   // incoming + outgoing entries shown at the bottom
// Decodes a message, acknowledgement or bulletin (":" at info 10).
void ReceiveMessage(Station& st, std::string& line, int E, const std::string& sourceKey);

// An acknowledgement from `sender` (9 characters) of message `number`
// (the text after "ack"): marks the entry and releases the next one to that station.
void AcknowledgeReceived(Station& st, const std::string& sender, const std::string& number);
// A bulletin row (sender, addressee, text from the ":" on), kept in text order.
void StoreBulletin(Station& st, const std::string& sender, const std::string& addressee,
                   const std::string& fromColon);
// The 11-character tag a MAIL row starts with: the trimmed sender, ">" and as
// much of the end of the addressee as fits.
std::string MailTag(const std::string& sender, const std::string& addressee);
// Traffic between two other stations, into the MAIL log.
void StoreMail(Station& st, const std::string& sender, const std::string& addressee,
               const std::string& fromColon);
// Sends the due outgoing messages; `selection` "" all, "M" hold bulletins,
// "U" hold everything but bulletins; `manual` sends regardless of the due
// times and grows no interval.
void SendMessages(Station& st, const std::string& selection = "", bool manual = false);
// E typed (automatic = false) or run by EnterMessage (true); true when an entry went.
bool EraseOwnMessage(Station& st, bool automatic);
void KillOldMessage(Station& st);
// Main-loop tick: due retries, the midnight rebase, timed notices coming down.
void MessageTick(Station& st);
// A notice on the notice row for `seconds`.
void TimedNotice(Station& st, const std::string& text, float seconds, int colour = 14);
