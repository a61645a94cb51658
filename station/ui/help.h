// Help screens and the forward-only text viewer: the HELPs menu, the main
// help page, the simplified help for new users and the three-line on-screen
// help in the top-left corner of the map.
#pragma once

#include <string>

struct Station;

enum class TextDir { kSystem, kReadme };

// Shows a text file from "SYSTEM\" or "README\" a page of 23 lines at a time
// (PgDn, Enter or Space: next page; Down: one more line; Q or 75 s without a
// key: end). A name without "." near its end gets ".TXT".
void ShowTextFile(Station& st, const std::string& name, TextDir dir);
// The full file name the viewer opens ("SYSTEM\UNPROTO.sys", "README\AEA.TXT").
std::string TextFileName(const std::string& name, TextDir dir);

// F1 and "?": the HELPs menu (Digi, Files, Help, NEW, On-screen, Symbols).
void HelpsMenu(Station& st);
// The main help page ("HELP" screen).
void HelpPage(Station& st);
// "HELPNEW.sys" under a yellow banner, then a key (20 s at most).
void NewUserHelp(Station& st);

// Waits up to `seconds` for a key (sleeping, never spinning); "" when none came.
std::string WaitKeyWithin(Station& st, double seconds);

// The on-screen help table: entries 1 to 33, 16 characters each.
constexpr int kOnScreenHelpEntries = 33;
const std::string& OnScreenHelpEntry(int n);
// Shows entries p, p+1, p+2 in the top-left corner; p = 0 shows nothing.
// Returns the position actually shown (negative -> 31, above 33 -> 1) and
// keeps it in UiState::onScreenHelp; the key dispatcher moves it by -3/+3 on
// Up/Down and calls OnScreenHelp(st, 0) on any other key but F1.
int OnScreenHelp(Station& st, int p);
