// The map editor's command-line jobs: look at a map file, convert it between
// the ASCII and the compressed form, and draw it to a picture.
#pragma once

#include <string>

// Each returns a process exit status and writes its messages to stdout/stderr.
int MapInfo(const std::string& path);
int MapConvert(const std::string& in, const std::string& out, bool compressed);
int MapPicture(const std::string& in, const std::string& pngOut);
