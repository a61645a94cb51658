// A KISS TNC behind the TNC command language: AX.25 UI frames to and from
// monitor lines, KISS framing, and the port as the station sees it.
#include "platform/tnc_kiss.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace pf {
namespace {

// A line that records what is written and hands out what the test feeds it.
class MemoryLine : public SerialPort {
 public:
  bool Open(int) override { return open = true; }
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  int Waiting() override { return static_cast<int>(in.size()); }
  std::string Read(int max) override {
    std::string r = in.substr(0, static_cast<std::size_t>(max));
    in.erase(0, r.size());
    return r;
  }
  void Write(const std::string& data) override { out += data; }
  bool LinkUp() override { return open && up; }
  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }
  std::string Problem() const override { return problem.empty() ? "" : Name() + problem; }

  bool open = false;
  bool up = true;  // false: a TCP connection still being made, or lost
  std::string in, out, problem;
};

// Builds binary text from numbers. Appending one character at a time keeps zero bytes, which a C
// string literal passed to std::string would end at, and the cast lets values above 127 be written
// plainly.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

TEST(Ax25Test, EncodesTheAddressBytes) {
  std::string frame;
  ASSERT_TRUE(EncodeUiFrame("A>B-3:x", frame));
  // A command frame: C bit set in the destination, clear in the source.
  EXPECT_EQ(frame, Bytes({'B' << 1, 0x40, 0x40, 0x40, 0x40, 0x40, 0xE6,  // destination, SSID 3
                          'A' << 1, 0x40, 0x40, 0x40, 0x40, 0x40, 0x61,  // source, last address
                          0x03, 0xF0, 'x'}));
  ASSERT_TRUE(EncodeUiFrame("A>B,C*,D:", frame));
  ASSERT_EQ(frame.size(), 4u * 7 + 2);
  EXPECT_EQ(static_cast<unsigned char>(frame[13]), 0x60);  // source no longer last
  EXPECT_EQ(static_cast<unsigned char>(frame[20]), 0xE0);  // C has repeated
  EXPECT_EQ(static_cast<unsigned char>(frame[27]), 0x61);  // D not yet, last address
}

// The lines reach the edges of the format: SSID 15, empty text, a text that starts with a colon,
// and a path of eight digipeaters, the most that fits.
TEST(Ax25Test, MonitorLinesSurviveTheRoundTrip) {
  const char* lines[] = {
      "N0CALL>APRS,RELAY,WIDE2-2:>hello",
      "W1AW-15>APRS,RELAY*,WIDE:!4140.00N/07230.00W-",
      "K1ABC>APRS,WIDE1-1,K1DIG-2*,WIDE2-1::N0CALL   :hi{12",
      "A>B:",
      "N2XYZ-9>S32UVT,WIDE1,WIDE2,WIDE3,WIDE4,WIDE5,WIDE6,WIDE7,WIDE8:`xyz",
  };
  for (const char* line : lines) {
    std::string frame, back;
    ASSERT_TRUE(EncodeUiFrame(line, frame)) << line;
    ASSERT_TRUE(DecodeUiFrame(frame, back)) << line;
    EXPECT_EQ(back, line);
  }
}

// In order, the lines have a call over six characters, an SSID above 15, a blank inside a call, no
// colon, a dash without a number, an empty source, an empty path entry, and nine digipeaters where
// eight is the limit.
TEST(Ax25Test, RefusesWhatAx25CannotCarry) {
  const char* lines[] = {"TOOLONGCALL>APRS:x", "W1AW-16>APRS:x", "W1AW>AP RS:x", "W1AW>APRS",
                         "W1AW->APRS:x",       ">APRS:x",        "W1AW>APRS,,WIDE:x",
                         "N2XYZ>APRS,A,B,C,D,E,F,G,H,I:nine digis"};
  for (const char* line : lines) {
    std::string frame;
    EXPECT_FALSE(EncodeUiFrame(line, frame)) << line;
  }
}

TEST(Ax25Test, OnlyTheLastRepeatedDigipeaterCarriesTheStar) {
  std::string frame;
  ASSERT_TRUE(EncodeUiFrame("A>B,C,D,E:x", frame));
  // Bytes 20 and 27 are the SSID bytes of C and D. Both are marked here, yet the monitor line
  // stars just D, since a star stands for all digipeaters up to that one.
  frame[20] = static_cast<char>(frame[20] | 0x80);  // C and D have repeated
  frame[27] = static_cast<char>(frame[27] | 0x80);
  std::string line;
  ASSERT_TRUE(DecodeUiFrame(frame, line));
  EXPECT_EQ(line, "A>B,C,D*,E:x");
}

// With two addresses the control byte is at index 14, right after the 14 address bytes. The
// decoder must find the end of the address list before it can look there.
TEST(Ax25Test, DecodesOnlyWholeUiFrames) {
  std::string frame;
  ASSERT_TRUE(EncodeUiFrame("A>B:x", frame));
  std::string line;
  std::string iframe = frame;
  iframe[14] = 0x00;  // an I frame of a connection
  EXPECT_FALSE(DecodeUiFrame(iframe, line));
  // Ten bytes end in the middle of the source address.
  EXPECT_FALSE(DecodeUiFrame(frame.substr(0, 10), line));
  std::string noEnd = frame;
  // Clearing the low bit of the source SSID byte turns 0x61 into 0x60, so the address list never
  // ends.
  noEnd[13] = static_cast<char>(noEnd[13] & ~1);  // no address ends the list
  EXPECT_FALSE(DecodeUiFrame(noEnd, line));
  std::string polled = frame;
  polled[14] = 0x13;  // UI with the poll bit
  EXPECT_TRUE(DecodeUiFrame(polled, line));
}

// Inside a frame 0xC0 would look like the frame end, so it is sent as 0xDB 0xDC, and 0xDB itself
// as 0xDB 0xDD. The zero after the opening 0xC0 marks data for port 0, the one kind of frame the
// decoder keeps here.
TEST(KissTest, EscapesAndFindsFramesInAStream) {
  std::string data = Bytes({'a', 0xC0, 'b', 0xDB, 'c'});
  std::string wrapped = KissWrap(data);
  EXPECT_EQ(wrapped, Bytes({0xC0, 0x00, 'a', 0xDB, 0xDC, 'b', 0xDB, 0xDD, 'c', 0xC0}));

  KissDecoder d;
  std::string stream = "noise" + wrapped + Bytes({0xC0, 0x10, 'p', 0xC0}) /* port 1 */ +
                       Bytes({0xC0, 0x06, 1, 0xC0}) /* a command */ + KissWrap("second");
  // Nine characters are "noise", 0xC0, 0x00, a and 0xDB, so the cut falls between the escape byte
  // and the byte it changes. The decoder has to remember the open escape from one Add to the next.
  d.Add(stream.substr(0, 9));  // split anywhere
  d.Add(stream.substr(9));
  ASSERT_EQ(d.Frames().size(), 2u);
  EXPECT_EQ(d.Frames()[0], data);
  EXPECT_EQ(d.Frames()[1], "second");
}

// A frame that grows past kMaxFrame is thrown away whole, not cut short, and the decoder picks up
// again at the next frame mark, so the good frame behind it still arrives.
TEST(KissTest, DropsARunawayFrame) {
  KissDecoder d;
  d.Add(Bytes({0xC0, 0x00}) + std::string(KissDecoder::kMaxFrame + 10, 'x') + Bytes({0xC0}) + KissWrap("ok"));
  ASSERT_EQ(d.Frames().size(), 1u);
  EXPECT_EQ(d.Frames()[0], "ok");
}

TEST(KissTncPortTest, LooksLikeATaprTncToTheStation) {
  VirtualClock clock;
  auto owned = std::make_unique<MemoryLine>();
  MemoryLine& line = *owned;
  KissTncPort port(std::move(owned), clock);
  port.SetName("COM1");
  ASSERT_TRUE(port.Open(9600));

  port.Write("\x03\x03\x03MYCALL N0CALL\rUN APRS VIA RELAY,WIDE\rMYCALL\r");
  EXPECT_EQ(port.Read(), "\rcmd:\rcmd:\rcmd:\rcmd:\rcmd:\rMYCALL N0CALL\rcmd:");
  EXPECT_EQ(line.out, "");  // commands stay in the interpreter
  port.Write("conv\r>on the air\r");
  std::string frame;
  ASSERT_TRUE(EncodeUiFrame("N0CALL>APRS,RELAY,WIDE:>on the air", frame));
  EXPECT_EQ(line.out, KissWrap(frame));

  // A call the station typed wrongly cannot go out; nothing is sent.
  line.out.clear();
  port.Write("\x03MYCALL N0CALLXYZ\rK\r>x\r");
  EXPECT_EQ(line.out, "");
  EXPECT_EQ(port.Refused(), 1);

  std::string heard, iframe;
  ASSERT_TRUE(EncodeUiFrame("W1AW>APRS,RELAY*:!4140.00N/07230.00W-", heard));
  ASSERT_TRUE(EncodeUiFrame("K1ABC>N0CALL:connected talk", iframe));
  iframe[14] = 0x00;
  line.in = KissWrap(heard) + KissWrap(iframe);
  port.Read();
  clock.Advance(TncCommandInterpreter::kSettleSeconds);
  EXPECT_EQ(port.Read(), "W1AW>APRS,RELAY*:!4140.00N/07230.00W-\r");

  line.problem = " lost, retrying";
  EXPECT_EQ(port.Problem(), "COM1 lost, retrying; 1 bad calls");
}

TEST(KissTncPortTest, FramesWaitForTheLinkAndTheOverflowIsCounted) {
  VirtualClock clock;
  auto owned = std::make_unique<MemoryLine>();
  MemoryLine& line = *owned;
  KissTncPort port(std::move(owned), clock);
  port.SetName("COM1");
  ASSERT_TRUE(port.Open(9600));
  line.up = false;  // still connecting
  port.Write("\x03MYCALL N0CALL\rconv\r>first\r");
  EXPECT_EQ(line.out, "");
  EXPECT_EQ(port.FramesWaiting(), 1);
  EXPECT_EQ(port.Problem(), "1 frames waiting");
  line.up = true;
  port.Waiting();
  std::string frame;
  ASSERT_TRUE(EncodeUiFrame("N0CALL>CQ:>first", frame));
  EXPECT_EQ(line.out, KissWrap(frame));
  EXPECT_EQ(port.Problem(), "");

  line.out.clear();
  line.up = false;  // lost: the oldest go once too many wait
  for (std::size_t k = 0; k < KissTncPort::kMaxWaiting + 3; ++k) port.Write(">" + std::to_string(k) + "\r");
  EXPECT_EQ(port.FramesWaiting(), static_cast<int>(KissTncPort::kMaxWaiting));
  EXPECT_EQ(port.NotSent(), 3);
  line.up = true;
  port.Waiting();
  ASSERT_TRUE(EncodeUiFrame("N0CALL>CQ:>3", frame));
  EXPECT_EQ(line.out.find(KissWrap(frame)), 0u);
  EXPECT_EQ(port.Problem(), "3 not sent");
}

}  // namespace
}  // namespace pf
