// Key texts, the key script notation and scripted keys on the virtual clock.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "tests/support/test_platform.h"

using pf::ExtendedKey;

namespace {

// Flattens the parsed entries to strings so a case can list them in order. An entry with an empty
// key is a wait, and to_string writes it with six decimals: {Wait 2.5} becomes "wait 2.500000".
std::vector<std::string> Keys(const std::string& script) {
  std::vector<pf::ScriptEntry> out;
  std::string error;
  EXPECT_TRUE(pf::ParseKeyScript(script, out, error)) << error;
  std::vector<std::string> keys;
  for (auto& e : out) keys.push_back(e.key.empty() ? "wait " + std::to_string(e.wait) : e.key);
  return keys;
}

}  // namespace

TEST(KeyScript, NamesGiveThePcKeyTexts) {
  struct Case {
    const char* script;
    std::vector<std::string> keys;
  };
  // Shifted arrows and Home give the keypad digits instead of extended codes. Names match in any
  // case, while plain letters keep theirs. A closing brace outside a name is an ordinary key, so
  // {LBrace}x{RBrace}} gives four keys.
  const Case cases[] = {
      {"ab 1", {"a", "b", " ", "1"}},
      {"{Enter}{Esc}{Tab}{Bksp}{Space}", {"\r", "\x1b", "\t", "\b", " "}},
      {"{F1}{F10}", {ExtendedKey(59), ExtendedKey(68)}},
      {"{Shift-F1}{Shift-F3}{Ctrl-F1}{Ctrl-F10}{Alt-F1}{Alt-F10}",
       {ExtendedKey(84), ExtendedKey(86), ExtendedKey(94), ExtendedKey(103), ExtendedKey(104),
        ExtendedKey(113)}},
      {"{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
       {ExtendedKey(72), ExtendedKey(80), ExtendedKey(75), ExtendedKey(77), ExtendedKey(71),
        ExtendedKey(79), ExtendedKey(73), ExtendedKey(81), ExtendedKey(82), ExtendedKey(83)}},
      {"{Ctrl-PgUp}{Ctrl-PgDn}{Ctrl-Left}{Ctrl-Right}{Ctrl-Home}{Ctrl-End}",
       {ExtendedKey(132), ExtendedKey(118), ExtendedKey(115), ExtendedKey(116), ExtendedKey(119),
        ExtendedKey(117)}},
      {"{Shift-Up}{Shift-Down}{Shift-Left}{Shift-Right}{Shift-Home}", {"8", "2", "4", "6", "7"}},
      {"{Alt-A}{Alt-B}{Alt-S}{Alt-T}{Alt-X}{Alt-Z}",
       {ExtendedKey(30), ExtendedKey(48), ExtendedKey(31), ExtendedKey(20), ExtendedKey(45),
        ExtendedKey(44)}},
      {"{Ctrl-A}{Ctrl-C}{Ctrl-Z}", {"\x01", "\x03", "\x1a"}},
      {"{LBrace}x{RBrace}}", {"{", "x", "}", "}"}},
      {"{enter}{alt-s}{PGDN}", {"\r", ExtendedKey(31), ExtendedKey(81)}},
      {"A{Wait 2.5}B{Wait 0}", {"A", "wait 2.500000", "B", "wait 0.000000"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.script), c.keys) << c.script;
  // An extended key is a zero byte followed by its scan code. Such keys must be handled as
  // std::string, since a C string would end at the first byte.
  EXPECT_EQ(ExtendedKey(59).size(), 2u);
  EXPECT_EQ(ExtendedKey(59)[0], '\0');
}

TEST(KeyScript, BadNamesAreRefusedWithTheirName) {
  // The list covers unknown names, a missing, non-numeric or negative wait time, an empty name and
  // a brace that is not closed. A wait of zero is allowed, as the table above shows.
  const char* bad[] = {"{F11}", "{Alt-1}", "{Ctrl-}", "{Wait}", "{Wait x}", "{Wait -1}",
                       "abc{Enter", "{}", "{Shift-Q}"};
  for (const char* script : bad) {
    std::vector<pf::ScriptEntry> out;
    std::string error;
    EXPECT_FALSE(pf::ParseKeyScript(script, out, error)) << script;
    EXPECT_FALSE(error.empty()) << script;
  }
  std::vector<pf::ScriptEntry> out;
  std::string error;
  // The result is dropped because the loop has covered refusals. Here only the message matters: it
  // must contain the name that was wrong.
  pf::ParseKeyScript("x{Bogus}", out, error);
  EXPECT_NE(error.find("Bogus"), std::string::npos) << error;
}

TEST(Keyboard, QueueKeepsEveryKeyInOrder) {
  pf::Keyboard k;
  EXPECT_FALSE(k.KeyWaiting());
  // Reading an empty queue returns an empty string at once instead of blocking. SecondsUntilKey
  // uses a negative value for "no key coming" and 0 for "a key is ready".
  EXPECT_EQ(k.ReadKey(), "");
  EXPECT_LT(k.SecondsUntilKey(), 0);
  // The letters repeat every 26 keys, so a lost or swapped key shows up as a wrong letter. A small
  // fixed buffer would not hold all 5000.
  for (int i = 0; i < 5000; ++i) k.Push(std::string(1, static_cast<char>('a' + i % 26)));
  EXPECT_EQ(k.SecondsUntilKey(), 0);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(k.ReadKey(), std::string(1, static_cast<char>('a' + i % 26)));
  k.Push("x");
  k.Push("y");
  k.Push("z");
  // Discard takes from the front, so x and y go and z is left.
  k.Discard(2);
  EXPECT_EQ(k.ReadKey(), "z");
}

TEST(ScriptKeyboard, WaitsHoldKeysBackOnTheClock) {
  TestPlatform tp({.keys = "AB{Wait 10}C{Wait 5}{Wait 5}D"});
  auto& k = tp.keys;
  EXPECT_EQ(k.SecondsUntilKey(), 0);
  EXPECT_EQ(k.ReadKey(), "A");
  // The wait starts only once A and B have been read.
  tp.clock.Advance(20);
  EXPECT_EQ(k.ReadKey(), "B");
  EXPECT_FALSE(k.KeyWaiting());
  // B was read at 20 seconds, so C is due at 30. Had the wait run from the start of the script, C
  // would already be available.
  EXPECT_NEAR(k.SecondsUntilKey(), 10, 1e-9);
  tp.clock.Advance(9.5);
  EXPECT_FALSE(k.KeyWaiting());
  EXPECT_NEAR(k.SecondsUntilKey(), 0.5, 1e-9);
  tp.clock.Advance(0.5);
  EXPECT_EQ(k.ReadKey(), "C");
  // C is read at 30 seconds, and the two waits of 5 put D at 40.
  EXPECT_NEAR(k.SecondsUntilKey(), 10, 1e-9);  // two waits in a row add up
  EXPECT_FALSE(k.Exhausted());
  tp.clock.Advance(10);
  EXPECT_EQ(k.ReadKey(), "D");
  EXPECT_TRUE(k.Exhausted());
  EXPECT_LT(k.SecondsUntilKey(), 0);
}

TEST(ScriptKeyboard, TrailingWaitAndAppend) {
  TestPlatform tp({.keys = "Q{Wait 30}"});
  EXPECT_EQ(tp.keys.ReadKey(), "Q");
  // A wait still to run keeps the script from being exhausted, although no key is left in it.
  EXPECT_FALSE(tp.keys.Exhausted());
  EXPECT_LT(tp.keys.SecondsUntilKey(), 0);  // no key will ever come
  tp.clock.Advance(30);
  // Only the look matters, so the result is dropped: it lets the keyboard see that the 30 seconds
  // are over before Exhausted is asked.
  tp.keys.KeyWaiting();
  EXPECT_TRUE(tp.keys.Exhausted());
  tp.Keys("{F1}");
  EXPECT_EQ(tp.keys.ReadKey(), ExtendedKey(pf::scan::F1));
  tp.keys.Push("z");  // keys pushed by hand join the same queue
  EXPECT_EQ(tp.keys.ReadKey(), "z");
}

TEST(ScriptKeyboard, WaitsSpanMidnight) {
  TestPlatform tp({.startSeconds = 86395, .keys = "{Wait 10}X"});
  // This first look starts the wait at 86395, which makes X due 5 seconds after midnight. Timer
  // stays below 86400, so a due time of 86405 measured against it would not be reached.
  EXPECT_FALSE(tp.keys.KeyWaiting());
  tp.clock.Advance(9.99);
  EXPECT_FALSE(tp.keys.KeyWaiting());
  tp.clock.Advance(0.01);
  EXPECT_EQ(tp.keys.ReadKey(), "X");
  EXPECT_LT(tp.clock.Timer(), 10);
}

TEST(ScriptKeyboard, OnPollRunsBeforeEveryLook) {
  pf::Keyboard k;
  int polls = 0;
  // The first poll adds nothing, so KeyWaiting is false. The second runs inside ReadKey before it
  // takes a key, which lets it return the "w" pushed at that moment.
  k.onPoll = [&] {
    ++polls;
    if (polls == 2) k.Push("w");
  };
  EXPECT_FALSE(k.KeyWaiting());
  EXPECT_EQ(k.ReadKey(), "w");
  // One poll for each of the two calls: ReadKey must not poll twice.
  EXPECT_EQ(polls, 2);
}
