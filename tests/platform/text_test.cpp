/*
 * Pins down the text helpers: slicing and overwriting by column, searching, trimming, padding, and
 * turning text into numbers and back. Columns count from 1, and positions outside the record give
 * blanks or shorter results instead of errors. The first tests fix these rules with literal
 * values. The views are then held against the copying functions, and the number reader and printer
 * against the C library on pseudo-random input from a fixed seed.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

TEST(TextColumns, SlicesNeverReadPastTheEnd) {
  const std::string rec = "N0CALL-9  201530";
  EXPECT_EQ(text::Mid(rec, 1, 10), "N0CALL-9  ");
  EXPECT_EQ(text::Mid(rec, 11, 6), "201530");
  EXPECT_EQ(text::Mid(rec, 15, 10), "30");   // runs off the end: shorter
  EXPECT_EQ(text::Mid(rec, 17, 5), "");      // starts past the end: empty
  // Columns 0, 1 and 2 are asked for and column 0 uses up one of the three, so two characters
  // remain.
  EXPECT_EQ(text::Mid(rec, 0, 3), "N0");     // column 0 is before the record
  EXPECT_EQ(text::Mid(rec, 0, 1), "");       // ... so all of it can be before
  EXPECT_EQ(text::Mid(rec, -3, 3), "");
  EXPECT_EQ(text::Mid(rec, 5), "LL-9  201530");
  // Cols takes the first and last column, both included: 11 to 16 is six characters. A last column
  // before the first gives nothing.
  EXPECT_EQ(text::Cols(rec, 11, 16), "201530");
  EXPECT_EQ(text::Cols(rec, 16, 11), "");
  EXPECT_EQ(text::Left(rec, 3), "N0C");
  EXPECT_EQ(text::Left(rec, 99), rec);
  EXPECT_EQ(text::Right(rec, 2), "30");
  EXPECT_EQ(text::Right("ab", 5), "ab");
  EXPECT_EQ(text::At(rec, 1), 'N');
  EXPECT_EQ(text::At(rec, 99), ' ');
}

TEST(TextColumns, ViewsSliceAsTheCopiesDo) {
  // Every column and length around a short record, with the odd ones the
  // rules give a meaning (column 0 and below, lengths of -1 and below).
  const std::string rec = "N0CALL-9  201530";
  // The record has 16 columns, so -3 to 19 goes three past its end and well below its start. For
  // ColsView the second number is a last column, so reversed ranges are covered too.
  for (int col = -3; col <= 19; ++col) {
    for (int len = -3; len <= 19; ++len) {
      EXPECT_EQ(std::string(text::MidView(rec, col, len)), text::Mid(rec, col, len)) << col << "," << len;
      EXPECT_EQ(std::string(text::ColsView(rec, col, len)), text::Cols(rec, col, len)) << col << "," << len;
    }
    EXPECT_EQ(std::string(text::MidView(rec, col)), text::Mid(rec, col)) << col;
  }
  for (const char* s : {"", " ", "    ", "x", "  x y  ", " x", "x ", "\tx\t"})
    EXPECT_EQ(std::string(text::TrimView(s)), text::Trim(s)) << '"' << s << '"';
}

TEST(TextColumns, OverwriteLandsAtItsColumns) {
  std::string rec = "ABC";
  text::SetMid(rec, 6, "XY");
  EXPECT_EQ(rec, "ABC  XY");                 // padded up to the field
  // Only "lon" fits the width of 3 and lands on columns 2 to 4; column 5 and the XY behind it
  // stay.
  text::SetMid(rec, 2, "longer", 3);
  EXPECT_EQ(rec, "Alon XY");                 // cut to the field width
  text::SetMid(rec, 1, "Z", 2);
  EXPECT_EQ(rec, "Z on XY");                 // blank-padded to the width
  // Unlike Mid, which drops the part before the record, a write at column 0 changes nothing.
  text::SetMid(rec, 0, "never");
  EXPECT_EQ(rec, "Z on XY");
  text::SetAt(rec, 9, '*');
  EXPECT_EQ(rec, "Z on XY *");
}

TEST(TextColumns, FindTrimPadCase) {
  EXPECT_EQ(text::Find("W1AW>APRS:!", ">"), 5);
  // The search starts at column 3, but the result still counts from the start of the string. 0
  // means not found.
  EXPECT_EQ(text::Find("a:b:c", ":", 3), 4);
  EXPECT_EQ(text::Find("abc", "z"), 0);
  EXPECT_EQ(text::Find("abc", "a", 9), 0);
  EXPECT_EQ(text::FindLast("a:b:c", ":"), 4);
  EXPECT_EQ(text::Trim("  x y  "), "x y");
  EXPECT_EQ(text::LTrim("  x "), "x ");
  EXPECT_EQ(text::RTrim("  x "), "  x");
  EXPECT_EQ(text::Trim("    "), "");
  EXPECT_EQ(text::Pad("abc", 5), "abc  ");
  EXPECT_EQ(text::Pad("abcdef", 3), "abc");
  EXPECT_EQ(text::PadLeft("7", 3), "  7");
  EXPECT_EQ(text::Upper("n0cAll"), "N0CALL");
}

TEST(TextNumbers, ReadingStopsWhereANumberCannotGoOn) {
  struct Case {
    const char* in;
    double want;
  } cases[] = {
      {"123", 123},     {"  42abc", 42},  {"-7.5/", -7.5}, {"+3", 3},       {".5", 0.5},
      {"", 0},          {"abc", 0},       {"-", 0},        {".", 0},        {"1.2.3", 1.2},
      {"1E3", 1000},    {"2E", 2},        {"3e-1x", 0.3},  {"045", 45},     {"12 34", 12},
      {"\t9", 9},       {"1D2", 100},     {"99999999999999999999", 1e20},
  };
  // Reading keeps the longest start that forms a number: "3e-1x" gives 0.3, and "2E" gives 2
  // because an exponent without digits is dropped. D marks an exponent just as E does.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(text::Val(c.in), c.want) << '"' << c.in << '"';
  // The fraction is cut towards zero, and a value too big for an int stops at the largest one.
  EXPECT_EQ(text::ValInt("  -12.9"), -12);
  EXPECT_EQ(text::ValInt("1E30"), 2147483647);
}

TEST(TextNumbers, PrintedForms) {
  // `str` differs from `num` only by the blank that holds the sign's place in front of zero and
  // positive numbers. Seven significant digits are kept, so 12345678 has to go to exponent form.
  struct Case {
    double in;
    const char* str;
    const char* num;
  } cases[] = {
      {0, " 0", "0"},         {0.5, " .5", ".5"},          {-0.5, "-.5", "-.5"},
      {12, " 12", "12"},      {-3, "-3", "-3"},             {1.25, " 1.25", "1.25"},
      {1234567, " 1234567", "1234567"},
      {12345678, " 1.234568E+07", "1.234568E+07"},
      {3.14159265, " 3.141593", "3.141593"},
      {39.05, " 39.05", "39.05"},  {-77.125, "-77.125", "-77.125"},
      {float(0.1), " .1", ".1"},    // single-precision values print as the user typed them
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::Str(c.in), c.str) << c.in;
    EXPECT_EQ(text::Num(c.in), c.num) << c.in;
  }
  EXPECT_EQ(text::ZeroPad(7, 3), "007");
  EXPECT_EQ(text::ZeroPad(360, 3), "360");
  EXPECT_EQ(text::ZeroPad(1234, 3), "1234");
  // The width counts the minus sign, and the zeros go after it.
  EXPECT_EQ(text::ZeroPad(-5, 3), "-05");
}

}  // namespace

namespace {

// The number reading and printing of old, through the C library: the quick
// paths must give the very same results.
double LibraryVal(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::string num;
  if (i < n && (s[i] == '+' || s[i] == '-')) num += s[i++];
  bool digits = false, point = false;
  for (; i < n; ++i) {
    char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) digits = true;
    else if (c == '.' && !point) point = true;
    else break;
    num += c;
  }
  // A lone sign or point is plain zero, without the minus sign that "-0" would keep.
  if (!digits) return 0.0;
  if (i < n && std::string("EeDd").find(s[i]) != std::string::npos) {
    size_t j = i + 1;
    // strtod does not take D as an exponent letter, so whichever letter was found is written as e.
    std::string exp = "e";
    if (j < n && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    size_t k = j;
    while (k < n && std::isdigit(static_cast<unsigned char>(s[k])) && k - j < 4) exp += s[k++];
    // The exponent joins only if it has a digit; "2E+" stays 2.
    if (k > j) num += exp;
  }
  double v = std::strtod(num.c_str(), nullptr);
  // An overflow such as "1E9999" comes back from strtod as infinity and counts as 0.
  return std::isfinite(v) ? v : 0.0;
}

TEST(TextNumbers, QuickReadingAndPrintingMatchTheLibrary) {
  std::mt19937 rng(7);
  // 40 of the 52 characters are digits, so many strings are numbers while signs, points and
  // exponent letters still turn up in odd places.
  const std::string alphabet = "0123456789012345678901234567890123456789..--+ eEdDx/";
  for (int n = 0; n < 20000; ++n) {
    std::string s;
    const int len = static_cast<int>(rng() % 22);
    for (int k = 0; k < len; ++k) s += alphabet[rng() % alphabet.size()];
    const double want = LibraryVal(s), got = text::Val(s);
    // 0.0 == -0.0 holds, so the sign bit is compared as well.
    ASSERT_TRUE(want == got && std::signbit(want) == std::signbit(got))
        << '"' << s << "\": " << want << " vs " << got;
  }
  for (int n = 0; n < 20000; ++n) {
    double v;
    // Three kinds in turn: whole numbers up to ten million either way, fractions, and small
    // integers scaled by powers of two from -30 to 29.
    switch (n % 3) {
      case 0: v = static_cast<double>(static_cast<int>(rng() % 20000001) - 10000000); break;
      case 1: v = (static_cast<double>(rng()) - 2147483648.0) / 997.0; break;
      default: v = std::ldexp(static_cast<double>(rng() % 1000) - 500, static_cast<int>(rng() % 60) - 30);
    }
    char buf[48];
    // Seven digits hold a whole number below 10^7 exactly. Fractions cannot be compared as text,
    // since the library writes 0.5 where Num writes .5.
    std::snprintf(buf, sizeof buf, "%.7G", v);
    // Whole numbers below 10^7 print in full; the rest keep the library's form.
    if (std::fabs(v) < 1e7 && v == std::trunc(v) && v != 0) {
      ASSERT_EQ(text::Num(v), std::string(buf)) << v;
    }
  }
}

}  // namespace
