// The PC display as the station draws on it: a 640x350 (or 640x200) picture
// of 16 palette colours with two display pages, and a text grid of 80 columns
// by 25 or 43 rows printed over the graphics in the PC's 8x14 or 8x8 font.
// The grid remembers which character and colours stand in each cell, so
// tests can read what a row shows. Coordinates are pixels from the top left.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {

// What the display adapter accepts; tests refuse modes to reach the
// fallbacks a weaker adapter would take.
struct AdapterCaps {
  bool mode640x350 = true;   // 16-colour 640x350 (the "VGA"/"EGA" class)
  bool mode640x200 = true;   // 16-colour 640x200
  bool rows43 = true;        // 43 text rows (8x8 font on the 350-line picture)
  bool secondPage = true;    // a second display page
};

enum class GraphicsMode { k640x350x16, k640x200x16, k640x200x2 };

// A captured block of pixels (palette indexes), redrawn by exclusive-or.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// What a run of drawing calls did to the pixels, recorded on a blank page
// by BeginStamp/EndStamp and put down again by PutStamp exactly as the calls
// would draw it on the picture as it then is: plain pixels go down as they
// were drawn; a bounded fill (FillWithin) reaches the same pixels as on the
// blank page unless the picture already holds its colour where it went, and
// then it is done afresh.
struct Stamp {
  // All in one block of words, so that putting it down reads memory in one
  // place: the text cells drawn on (two to a word), then each step (a plain
  // one, or a bounded fill with its call) with its single pixels and runs.
  std::vector<uint32_t> words;
  uint32_t cellCount = 0, stepCount = 0;
  GraphicsMode mode = GraphicsMode::k640x350x16;
  int height = 350, textRows = 25;   // the layout it was made in
};

struct TextCell {
  char ch = ' ';
  uint8_t fg = 7, bg = 0;
};

class Screen {
 public:
  explicit Screen(AdapterCaps caps = {});

  // Mode and pages. Each returns false when the adapter refuses. A mode or
  // row-count change clears both pages and resets the palette, as on the PC;
  // a refused one changes nothing.
  bool SetMode(GraphicsMode mode);
  bool SetTextRows(int rows);          // 25 or 43 (43 only on the 350-line picture)
  bool SetPages(int drawPage, int visiblePage);
  // Palette register `reg` (0..15) := colour value `value` (0..63, EGA rgbRGB).
  void SetPalette(int reg, int value);
  int Width() const { return 640; }
  int Height() const { return height_; }
  int TextRows() const { return rows_; }
  int CellHeight() const;              // pixels per text row
  GraphicsMode Mode() const { return mode_; }
  int DrawPage() const { return drawPage_; }
  int VisiblePage() const { return visiblePage_; }

  // Clears the drawing page and its text grid to colour 0.
  void Clear();

  // Graphics on the drawing page. Colours are palette numbers 0..15.
  void PSet(int x, int y, int colour);
  int Point(int x, int y) const;       // -1 outside the picture
  // A line whose pixels follow the 16-bit `pattern` (bit 15 first), as the
  // PC draws styled lines.
  void Line(int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
  void Box(int x1, int y1, int x2, int y2, int colour);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  // Circle or arc: angles in radians counter-clockwise from east; `aspect` is
  // the ratio of vertical to horizontal radius (the PC's default on a
  // 640x350 picture is 350/640 * 4/3).
  void Circle(int cx, int cy, int radius, int colour, double startAngle = 0,
              double endAngle = 6.283185307179586, double aspect = -1);
  // Fills from (x, y) outwards until pixels of `border` stop it.
  void Paint(int x, int y, int fillColour, int borderColour);
  // Fills from (x, y) in `colour` over the pixels not already of that
  // colour, reaching up, down, left and right but never out of the
  // rectangle (left, top)-(right, bottom).
  void FillWithin(int x, int y, int colour, int left, int top, int right, int bottom);
  Image Get(int x1, int y1, int x2, int y2) const;
  void PutXor(int x, int y, const Image& image);

  // Recording: between BeginStamp and EndStamp drawing goes to a blank page
  // of its own, not to the picture. EndStamp returns false when the calls
  // did something a stamp cannot repeat (read pixels, printed, changed the
  // mode, pages or palette, or filled without bounds); their drawing is then
  // lost and must be done again for real. PutStamp returns false (drawing
  // nothing) for a stamp made in another display mode or text layout.
  void BeginStamp();
  bool EndStamp(Stamp& out);
  bool Recording() const { return rec_.on; }
  bool PutStamp(const Stamp& stamp);

  // Text over graphics. Rows and columns are 1-based.
  void Locate(int row, int col);
  int CursorRow() const { return curRow_; }
  int CursorCol() const { return curCol_; }
  void SetTextColour(int fg, int bg = 0);
  // Prints at the text cursor and moves it on; no wrap past column 80 (the
  // rest is dropped), newlines are not interpreted.
  void Print(std::string_view text);
  void PrintAt(int row, int col, std::string_view text);
  // The whole row, as PrintAt(row, 1, ...) of `text` cut or padded with
  // blanks to 80 columns.
  void PrintRow(int row, std::string_view text);
  TextCell Cell(int row, int col) const;   // of the drawing page
  std::string RowText(int row) const;      // 80 characters of the drawing page
  std::string VisibleRowText(int row) const;

  // The visible page as RGB rows (640 x Height() x 3), for the window and PNG.
  std::vector<uint8_t> VisibleRgb() const;
  bool WritePng(const std::string& path) const;
  // Bumped on every change, so a window redraws only when needed.
  uint64_t Generation() const { return generation_; }
  // RGB of palette number `index` as the palette registers now map it.
  std::array<uint8_t, 3> PaletteRgb(int index) const;

  // For tests: draw every primitive pixel by pixel and every printed cell
  // afresh, the plain way the fast paths must match exactly.
  bool referenceDrawing = false;

 private:
  void ResetPicture();
  void LayoutChanged();
  struct Page {
    std::vector<uint8_t> pixels;       // 640 x 350 palette indexes
    // The text grid, 80 x 43: characters and colours apart, so a whole row
    // is three block copies.
    std::vector<char> chars;
    std::vector<uint8_t> fgs, bgs;
    // Per text cell: its pixels are exactly its printed glyph, so printing
    // the same character in the same colours again changes nothing.
    std::vector<uint8_t> intact;
    // Per text cell: printed, its pixels not drawn yet. They are drawn when
    // anything reads or draws over them, so a row printed several times
    // between looks at its pixels is drawn once.
    std::vector<uint8_t> pending;
    int pendingCount = 0;
    std::array<int16_t, 43> rowPending{};   // pending cells per text row
    // Solid rectangles drawn over a text row, in order, while cells of it
    // were pending: a pending cell, when drawn, takes those drawn after its
    // text was printed (rows relative to the cell, columns on the picture).
    struct Overlay {
      int16_t x0, x1;
      uint8_t y0, y1, ink;
      uint32_t order;
    };
    static constexpr size_t kMaxOverlays = 32;   // per row; then the row is drawn
    std::vector<std::vector<Overlay>> overlays;   // per text row
    uint32_t order = 0;                // overlays added so far
    std::vector<uint32_t> printedAt;   // per cell: `order` when its text was printed
    std::vector<uint8_t> covered;      // per cell: an overlay since its text was printed
  };
  // A solid rectangle of pixels (on the picture, in order). Pending cells
  // under it take it as an overlay, to be drawn over their text.
  void SolidRect(Page& p, int x1, int y1, int x2, int y2, uint8_t ink);
  void Span(Page& page, int x1, int y1, int x2, int y2, uint8_t ink);
  // Pixels x1..x2 of lines y0..y1 within text row `row` (from its top),
  // kept to go over the row's waiting text after it is drawn; the cells
  // under pixels x1..x2 are marked as having something over them.
  void KeepOver(Page& p, int row, int x1, int x2, int y0, int y1, uint8_t ink) const;
  void MarkCovered(Page& p, int row, int x1, int x2) const;
  // A cell's text replaced: it waits to be drawn, nothing over it yet.
  void Printed(Page& p, int index) const {
    p.printedAt[index] = p.order;
    p.covered[index] = 0;
  }
  void PageInit(Page& p, uint8_t ink) const;
  void WholeRow(Page& p, int row, std::string_view text);
  // Before graphics draw over the pixel: its cell's text goes down first,
  // and the cell no longer holds just its glyph.
  void Touch(Page& p, int x, int y) const {
    const int row = cellRowOfY_[y];
    if (row >= kTextRowsMax) return;
    const int index = row * 80 + (x >> 3);
    if (p.pendingCount && p.pending[index]) DrawCell(p, index);
    p.intact[index] = 0;
  }
  void TouchRect(Page& p, int x1, int y1, int x2, int y2) const;
  // Draws the pending text cells within the rectangle (all of them).
  void FlushRect(Page& p, int x1, int y1, int x2, int y2) const;
  void FlushAll(Page& p) const;
  void DrawCell(Page& p, int index) const;
  uint8_t Ink(int colour) const {
    if (mode_ == GraphicsMode::k640x200x2) return colour != 0 ? 1 : 0;
    return static_cast<uint8_t>(colour & 15);
  }
  // While a stamp is recorded: the blank page drawn on (swapped in for the
  // drawing page), the pixels written since the last fill and their box.
  struct StampRecording {
    bool on = false, spoiled = false;
    int page = 0;                   // the drawing page the blank one stands in for
    // The stamp as it is made, kept between recordings.
    struct Run {
      int16_t y, x0, x1;
      uint8_t ink;
    };
    struct Step {
      int fillColour = -1;           // -1: plain pixels; else a bounded fill
      int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;   // the fill's call
      uint32_t first = 0, count = 0;               // its runs
      uint32_t firstPoint = 0, pointCount = 0;     // a plain step's single pixels
    };
    std::vector<Run> runs;
    std::vector<uint32_t> points;   // pixel index << 8 | ink
    std::vector<Step> steps;
    std::vector<uint16_t> cells;
    std::vector<uint8_t> written;   // per pixel
    int x1 = 640, y1 = 350, x2 = -1, y2 = -1;
    Page blank;                     // pixels kBlankInk where nothing was drawn
  };
  static constexpr uint8_t kBlankInk = 0xFF;
  void Spoil() const { if (rec_.on) rec_.spoiled = true; }
  void Written(int x, int y) {
    if (!rec_.on) return;
    rec_.written[static_cast<size_t>(y) * 640 + x] = 1;
    rec_.x1 = std::min(rec_.x1, x), rec_.x2 = std::max(rec_.x2, x);
    rec_.y1 = std::min(rec_.y1, y), rec_.y2 = std::max(rec_.y2, y);
  }
  void CloseStampStep();
  static constexpr int kTextRowsMax = 43;
  std::array<uint8_t, 350> cellRowOfY_{};  // text row (0-based) of each pixel row
  AdapterCaps caps_;
  GraphicsMode mode_ = GraphicsMode::k640x350x16;
  int height_ = 350;
  int rows_ = 25;
  int drawPage_ = 0, visiblePage_ = 0;
  mutable std::array<Page, 2> pages_;  // mutable: reading pixels draws pending text first
  std::array<uint8_t, 16> palette_;   // register -> colour value 0..63
  int curRow_ = 1, curCol_ = 1;
  uint8_t fg_ = 7, bg_ = 0;
  uint64_t generation_ = 0;
  std::vector<uint8_t> fillSeen_;                 // FillWithin's pixels reached
  std::vector<std::pair<int, int>> fillStack_;     // and its spans to look at
  mutable StampRecording rec_;   // mutable: a read while recording spoils it
};

// Where the font files come from (the VGA faces of Debian's console fonts).
// Returns an empty text on success, else the error to show.
std::string LoadPcFonts();

}  // namespace pf
