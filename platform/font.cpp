// Loading the PC character faces from Debian's console fonts (package
// console-setup-linux, /usr/share/consolefonts). The fonts are indexed by
// Unicode, so each code page 437 code is looked up through the font's own
// Unicode table; the box and line characters then look as on the PC.
#include "platform/font.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/screen.h"

namespace pf {
namespace {

// Code page 437, codes 0..255.
constexpr char16_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020,
    0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B,
    0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036,
    0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041,
    0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C,
    0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062,
    0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D,
    0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078,
    0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1,
    0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5,
    0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1,
    0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F,
    0x00B2, 0x25A0, 0x00A0};

constexpr const char* kFontDir = "/usr/share/consolefonts/";
constexpr const char* kMissing =
    "the PC character fonts are missing: install the Debian package console-setup-linux "
    "(it provides /usr/share/consolefonts)";

// The face lives in a function-local static, empty until a load succeeds. Returning a reference
// lets LoadPcFontsFrom replace it through the same function that the accessors read.
std::unique_ptr<PcFont>& Slot14() {
  static std::unique_ptr<PcFont> f;
  return f;
}
std::unique_ptr<PcFont>& Slot8() {
  static std::unique_ptr<PcFont> f;
  return f;
}

// Accepts plain files as well as gzip, because gzread passes uncompressed data through unchanged.
// After a read error `data` may hold part of the file, so the result must be checked first.
bool ReadGz(const std::string& path, std::string& data) {
  gzFile g = gzopen(path.c_str(), "rb");
  if (!g) return false;
  char buf[16384];
  int n;
  data.clear();
  while ((n = gzread(g, buf, sizeof buf)) > 0) data.append(buf, n);
  // gzread gives 0 at the end of the data and a negative number on an error, so the value that
  // ended the loop tells the two apart.
  bool ok = n == 0;
  gzclose(g);
  return ok;
}

// Decodes one UTF-8 character at data[i]; advances i.
char32_t Utf8At(const std::string& data, size_t& i) {
  // The first byte fixes how many continuation bytes follow, and each of those adds six bits. For
  // E2 96 88, `extra` is 2 and `u` goes 0x2, 0x96, 0x2588. The caller must pass i < data.size(); a
  // character cut off by the end of the data yields the bits gathered so far.
  auto b = [&](size_t k) { return static_cast<unsigned char>(data[k]); };
  unsigned char c = b(i);
  int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t u = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  ++i;
  for (int k = 0; k < extra && i < data.size(); ++k, ++i) u = (u << 6) | (b(i) & 0x3F);
  return u;
}

}  // namespace

char32_t Cp437ToUnicode(unsigned char code) { return kCp437[code]; }

// Works in three steps: the header gives the glyph layout, the Unicode table gives a
// character-to-glyph map, and the map picks a glyph for each code. `font` is first written after
// the checks, so an error return leaves it as it was.
std::string ReadPsfFont(const std::string& path, PcFont& font) {
  std::string d;
  if (!ReadGz(path, d)) return "cannot read font file " + path;
  auto u8 = [&](size_t k) { return static_cast<unsigned char>(d[k]); };
  // Builds little-endian numbers byte by byte, so the result doesn't depend on the host's byte
  // order. The casts come before the shifts to keep the top byte out of a signed int's sign bit.
  auto u32 = [&](size_t k) {
    return static_cast<uint32_t>(u8(k)) | static_cast<uint32_t>(u8(k + 1)) << 8 |
           static_cast<uint32_t>(u8(k + 2)) << 16 | static_cast<uint32_t>(u8(k + 3)) << 24;
  };
  size_t glyphs = 0, charSize = 0, headerSize = 0, width = 8, height = 0;
  bool psf2 = false, hasTable = false;
  if (d.size() >= 4 && u8(0) == 0x36 && u8(1) == 0x04) {
    int mode = u8(2);
    // This format stores no width: at 8 pixels a row is one byte, so bytes per glyph and height
    // are the same number.
    charSize = height = u8(3);
    glyphs = (mode & 1) ? 512 : 256;
    hasTable = (mode & 6) != 0;
    headerSize = 4;
  } else if (d.size() >= 32 && u32(0) == 0x864AB572u) {
    psf2 = true;
    // The glyphs start where the file says its header ends, not at a fixed 32 bytes.
    headerSize = u32(8);
    hasTable = (u32(12) & 1) != 0;
    glyphs = u32(16);
    charSize = u32(20);
    height = u32(24);
    width = u32(28);
  } else {
    return "not a console font: " + path;
  }
  // The copying loop below has no bounds check of its own and relies on this one. A 256-glyph psf1
  // font of height 14 needs at least 4 + 256 * 14 = 3588 bytes.
  if (width != 8 || height == 0 || height > 32 || charSize < height ||
      headerSize + glyphs * charSize > d.size())
    return "unusable console font (not 8 pixels wide): " + path;

  // Unicode -> glyph number.
  std::map<char32_t, size_t> byUnicode;
  if (hasTable) {
    // The table follows the last glyph directly and holds one run of entries per glyph, in glyph
    // order, so `g` counts runs.
    size_t i = headerSize + glyphs * charSize;
    for (size_t g = 0; g < glyphs && i < d.size(); ++g) {
      bool inSequence = false;
      if (psf2) {
        // 0xFF ends a glyph's run and 0xFE starts its multi-character sequences. Neither byte
        // occurs in UTF-8, so both can be tested before decoding. Sequences are decoded only to
        // get past them, since they don't name a single character.
        while (i < d.size() && u8(i) != 0xFF) {
          if (u8(i) == 0xFE) {
            inSequence = true;
            ++i;
            continue;
          }
          char32_t u = Utf8At(d, i);
          // emplace keeps an existing entry, so when two glyphs claim one character the lower
          // glyph number wins.
          if (!inSequence) byUnicode.emplace(u, g);
        }
        ++i;
      } else {
        // The older format uses 16-bit little-endian units with 0xFFFF and 0xFFFE as the two
        // marks; bytes 88 25 read as 0x2588.
        while (i + 1 < d.size()) {
          char32_t u = u8(i) | u8(i + 1) << 8;
          i += 2;
          if (u == 0xFFFF) break;
          if (u == 0xFFFE) {
            inSequence = true;
            continue;
          }
          if (!inSequence) byUnicode.emplace(u, g);
        }
      }
    }
  }
  font.height = static_cast<int>(height);
  // Zero rows are blank, which is what a code without a glyph keeps.
  font.rows.assign(256 * height, 0);
  for (int code = 0; code < 256; ++code) {
    // Without a table the glyph number is taken to be the code itself.
    size_t g = static_cast<size_t>(code);
    if (hasTable) {
      auto it = byUnicode.find(kCp437[code]);
      // The pointing triangles go by two names.
      if (it == byUnicode.end() && code == 0x10) it = byUnicode.find(0x25B6);
      if (it == byUnicode.end() && code == 0x11) it = byUnicode.find(0x25C0);
      if (it == byUnicode.end()) {
        // No such face in this font: leave it blank rather than show a
        // character from another code page.
        continue;
      }
      g = it->second;
    }
    // Code 0 stays blank and unmarked in `have`. The glyph test matters for a font without a table
    // that has fewer than 256 glyphs.
    if (code == 0 || g >= glyphs) continue;
    font.have[code] = true;
    // Source glyphs are charSize bytes apart but packed here at `height` bytes, so any bytes
    // beyond the visible rows are dropped.
    for (size_t r = 0; r < height; ++r)
      font.rows[code * height + r] = u8(headerSize + g * charSize + r);
  }
  return "";
}

std::string LoadPcFontsFrom(const std::string& folder) {
  // The first face has true double-line box characters; the others fill in
  // the codes it lacks.
  static const char* kFaces14[] = {"FullGreek-VGA14.psf.gz", "Uni2-VGA14.psf.gz",
                                   "Lat15-VGA14.psf.gz"};
  static const char* kFaces8[] = {"FullGreek-VGA8.psf.gz", "Uni2-VGA8.psf.gz",
                                  "Lat15-VGA8.psf.gz"};
  // An empty folder stays empty, which makes the names relative to the current directory.
  std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  // The first usable file becomes the base and later ones only fill its gaps, so the order of the
  // lists is the order of preference. The result is null when no file is usable.
  auto load = [&](const char* const* faces, int wantHeight) -> std::unique_ptr<PcFont> {
    std::unique_ptr<PcFont> merged;
    for (size_t i = 0; i < 3; ++i) {
      PcFont f;
      // An unreadable file or one of the wrong height is skipped without an error; one good file
      // of the three is enough.
      if (!ReadPsfFont(dir + faces[i], f).empty() || f.height != wantHeight) continue;
      if (!merged) {
        merged = std::make_unique<PcFont>(std::move(f));
        continue;
      }
      for (int code = 1; code < 256; ++code) {
        if (merged->have[code] || !f.have[code]) continue;
        std::copy_n(f.Glyph(static_cast<unsigned char>(code)), wantHeight,
                    merged->rows.begin() + code * wantHeight);
        // Marking the code stops the next file from replacing the glyph just filled in.
        merged->have[code] = true;
      }
    }
    return merged;
  };
  auto f14 = load(kFaces14, 14);
  auto f8 = load(kFaces8, 8);
  // Both sizes must be present before either slot changes, so the two faces are replaced together
  // or not at all.
  if (!f14 || !f8) return std::string(kMissing) + " (looked in " + dir + ")";
  Slot14() = std::move(f14);
  Slot8() = std::move(f8);
  return "";
}

std::string LoadPcFonts() {
  // Faces already loaded, from whatever folder, are kept and no file is read again.
  if (Slot14() && Slot8()) return "";
  return LoadPcFontsFrom(kFontDir);
}

// The pointer is borrowed: a later successful LoadPcFontsFrom destroys the face it points to.
const PcFont* PcFont14() { return Slot14().get(); }
const PcFont* PcFont8() { return Slot8().get(); }

}  // namespace pf
