// The PC's 8x14 and 8x8 character faces, indexed by code page 437 codes,
// read from the host's console fonts. Used by the screen to draw text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct PcFont {
  int height = 0;                  // pixel rows per character
  std::vector<uint8_t> rows;       // 256 * height bytes, bit 7 = leftmost pixel
  std::array<bool, 256> have{};    // the font has a face for this code
  const uint8_t* Glyph(unsigned char code) const { return rows.data() + code * height; }
};

// Reads one psf1/psf2 font file (plain or gzip) and arranges its glyphs by
// code page 437 code through the font's Unicode table. Empty text on success.
std::string ReadPsfFont(const std::string& path, PcFont& font);

// Loads the 8x14 and 8x8 faces from `folder`; on failure keeps the faces
// loaded before and returns the error (which names the package to install).
std::string LoadPcFontsFrom(const std::string& folder);

// The loaded faces, or nullptr before LoadPcFonts succeeded.
const PcFont* PcFont14();
const PcFont* PcFont8();

// The Unicode character each code page 437 code shows.
char32_t Cp437ToUnicode(unsigned char code);

}  // namespace pf
