// State of the foreign report sources: the DX-cluster prefix table and the
// cluster's user-location answer in progress.
#pragma once

#include <string>
#include <vector>

struct DxPrefix {
  std::string prefix;   // up to 3 characters, blank padded
  int lat = 0;          // whole degrees north
  int lon = 0;          // whole degrees west
};

struct ForeignState {
  std::vector<DxPrefix> prefixes;   // DxPrefixTable, "SYSTEM\dxcalls.dat"
  bool prefixesLoaded = false;      // loaded once, on first use (even when missing)
  std::string userCall = "xxxx";    // from the last cluster "User" line
  static constexpr int kPrefixCapacity = 450;
};

// The DX-cluster prefix table lookup: "/" + latitude + "/" + longitude with
// the minutes blanked and a random offset, or "" when the key's prefix is
// not in the table (or has no position).
std::string PrefixPosition(struct Station& st, const std::string& key);
// Reads a prefix table (lines "PFX,LAT,LON" up to "END"); at most
// kPrefixCapacity entries, damaged lines left out.
std::vector<DxPrefix> ParsePrefixTable(const std::vector<std::string>& lines);
