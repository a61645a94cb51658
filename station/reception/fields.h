// Column views of a record or line for the hot paths of reception: slices
// and comparisons that read the text in place instead of copying it.
// Columns are 1-based as everywhere; a view past the end is shorter or empty.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rxtext {

// Columns from..to inclusive; `to` < 0 means to the end.
inline std::string_view View(std::string_view s, int from, int to = -1) {
  if (from < 1) from = 1;
  size_t start = static_cast<size_t>(from - 1);
  if (start >= s.size()) return {};
  size_t end = to < 0 ? s.size() : std::min(s.size(), static_cast<size_t>(to));
  return end > start ? s.substr(start, end - start) : std::string_view();
}

// True when the text at column `col` is exactly `lit`.
inline bool Is(std::string_view s, int col, std::string_view lit) {
  if (col < 1) return false;
  size_t start = static_cast<size_t>(col - 1);
  return start + lit.size() <= s.size() && s.compare(start, lit.size(), lit) == 0;
}

// The same in capitals (`lit` is written in capitals).
inline bool IsUpper(std::string_view s, int col, std::string_view lit) {
  if (col < 1) return false;
  size_t start = static_cast<size_t>(col - 1);
  if (start + lit.size() > s.size()) return false;
  for (size_t i = 0; i < lit.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[start + i])) != lit[i]) return false;
  return true;
}

inline std::string_view RTrimView(std::string_view s) {
  // Records are mostly blank at the end: eight blanks at a time first.
  size_t n = s.size();
  const char* d = s.data();
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  for (uint64_t w; n >= 8; n -= 8) {
    std::memcpy(&w, d + n - 8, 8);
    if (w != kBlanks) break;
  }
  while (n > 0 && d[n - 1] == ' ') --n;
  return s.substr(0, n);
}

inline std::string_view RightView(std::string_view s, int n) {
  if (n <= 0) return {};
  size_t k = std::min(s.size(), static_cast<size_t>(n));
  return s.substr(s.size() - k);
}

// A 10-character search key at the front of a record.
inline bool KeyAt(const std::string& record, std::string_view key) {
  if (record.size() < 10) return false;
  uint64_t a, b;
  uint16_t c, d;
  std::memcpy(&a, record.data(), 8);
  std::memcpy(&b, key.data(), 8);
  std::memcpy(&c, record.data() + 8, 2);
  std::memcpy(&d, key.data() + 8, 2);
  return a == b && c == d;
}

}  // namespace rxtext
