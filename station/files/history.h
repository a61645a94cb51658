// Helpers the track-history, beacon-log and replay code share.
#pragma once

#include <string>
#include <vector>

struct Station;

// Writes `lines` to `path` atomically; when the file exists, keeps its lines
// and adds only the new ones after them. False when it could not be written.
bool WriteDatedFile(Station& st, const std::string& path, const std::vector<std::string>& lines);
// A record or text as one file line: trailing blanks removed, line ends and
// the DOS end-of-file mark made blanks.
std::string HistoryLine(const std::string& record);
