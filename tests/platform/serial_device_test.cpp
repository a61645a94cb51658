// The host serial device backend against the TNC stand-in on a
// pseudo-terminal: the real termios path, a device that goes away, and the
// port finding it again.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/serial.h"
#include "platform/serial_host.h"
#include "platform/tnc_pty.h"
#include "platform/clock.h"

namespace pf {
namespace {


// Moves characters between the two sides until `done` holds, waiting on the
// descriptors (never a fixed sleep); false when it never does.
bool PumpUntil(PtyTnc& tnc, SerialPort& port, const std::function<bool()>& done) {
  // Each round waits at most 20 ms, so 200 rounds give up after about four seconds of silence.
  // `done` runs once per round and may itself read from the port, so it must keep what it takes.
  for (int i = 0; i < 200; ++i) {
    tnc.Pump();
    if (done()) return true;
    pollfd fds[2] = {{tnc.Fd(), POLLIN, 0}, {port.WaitFd(), POLLIN, 0}};
    ::poll(fds, 2, 20);
  }
  return false;
}

std::unique_ptr<PtyTnc> MakeTnc(VirtualClock& clock, const std::string& capture) {
  SimTncOptions options;
  options.fast = true;
  auto tnc = std::make_unique<PtyTnc>(std::make_unique<SimTncPort>(clock, ParseCapture(capture), options));
  std::string error;
  // ASSERT_TRUE returns from a void function and cannot be used here, so a failed Create marks the
  // test as failed and the object is still handed back.
  EXPECT_TRUE(tnc->Create(error)) << error;
  return tnc;
}

// googletest builds a new fixture for each test, so the directory, the link and the clock start
// fresh and no retry time carries over.
class DevicePortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and is
    // copied to dir_ only after the call.
    char pattern[] = "/tmp/vemo_tty_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    link_ = dir_ + "/ttyTNC";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Points the device name the station uses at the stand-in's pty.
  void Plug(PtyTnc& tnc) {
    // create_symlink throws if the name exists, while remove accepts a missing one; in this order
    // both the first plug and a later replug work.
    std::filesystem::remove(link_);
    std::filesystem::create_symlink(tnc.SlavePath(), link_);
  }

  // Time moves only through Advance(), so the retry and settle periods pass exactly and without
  // real waiting.
  VirtualClock clock_;
  std::string dir_, link_;
};

TEST_F(DevicePortTest, TalksToTheStandInThroughTermios) {
  auto tnc = MakeTnc(clock_, "W1AW>APRS,RELAY*:!4140.00N/07230.00W-\nK1ABC>APRS:>status\n");
  Plug(*tnc);
  std::string error;
  auto port = MakePort(link_, "/", clock_, error);
  ASSERT_NE(port, nullptr) << error;
  port->SetName("COM1");
  ASSERT_TRUE(port->Open(9600));
  EXPECT_EQ(port->Problem(), "");
  EXPECT_GE(port->WaitFd(), 0);
  port->SetDtr(true);  // a pty has no modem lines: accepted, no harm
  port->SetRts(true);
  EXPECT_TRUE(port->Dsr());

  port->Write("\x03MYCALL N0CALL\rUN APRS VIA RELAY\rMYCALL\r");
  std::string got;
  // The answer may come in pieces, so it is gathered over the rounds until the last prompt is in.
  ASSERT_TRUE(PumpUntil(*tnc, *port, [&] {
    got += port->Read();
    return got.find("MYCALL N0CALL\rcmd:") != std::string::npos;
  })) << got;
  // One prompt answers the \x03 and one each of the two settings; the bare MYCALL then shows the
  // stored call before its own prompt.
  EXPECT_EQ(got, "\rcmd:\rcmd:\rcmd:\rMYCALL N0CALL\rcmd:");

  port->Write("conv\r>hello\r");
  ASSERT_TRUE(PumpUntil(*tnc, *port, [&] { return !tnc->Sim().Transmitted().empty(); }));
  EXPECT_EQ(tnc->Sim().Transmitted(), std::vector<std::string>{"N0CALL>APRS,RELAY:>hello"});

  clock_.Advance(TncCommandInterpreter::kSettleSeconds);
  got.clear();
  ASSERT_TRUE(PumpUntil(*tnc, *port, [&] {
    if (port->Waiting() > 0) got += port->Read();
    return got.find(">status\r") != std::string::npos;
  })) << got;
  // Nothing was read since "conv", so its answer is in here too: the first \r is not part of the
  // capture. The capture's \n ends arrive as \r.
  EXPECT_EQ(got, "\rW1AW>APRS,RELAY*:!4140.00N/07230.00W-\rK1ABC>APRS:>status\r");
  EXPECT_TRUE(tnc->Sim().Drained());
}

TEST_F(DevicePortTest, UnreadCharactersWakeAnIdleWaitOnlyOnce) {
  auto tnc = MakeTnc(clock_, "");
  std::string error;
  auto port = MakePort(tnc->SlavePath(), "/", clock_, error);
  ASSERT_TRUE(port->Open(9600));
  int fd = port->WaitFd();
  EXPECT_LT(port->SecondsUntilData(), 0);
  port->Write("\x03");  // the prompt comes back: fewer characters than the station reads at
  // "\rcmd:" is five characters. They are counted but deliberately left unread.
  ASSERT_TRUE(PumpUntil(*tnc, *port, [&] { return port->Waiting() == 5; }));
  // The call itself uses up the wake-up: 0 the first time, negative the second, with the same five
  // characters still waiting. Swapping or repeating these checks changes the result.
  EXPECT_DOUBLE_EQ(port->SecondsUntilData(), 0);
  EXPECT_LT(port->SecondsUntilData(), 0);
  // Unread characters would keep the descriptor readable and end each poll at once, so the port
  // withholds it until they are read.
  EXPECT_EQ(port->WaitFd(), -1);
  port->Write("\x03");
  // Five new characters on top of the old five earn one more wake-up.
  ASSERT_TRUE(PumpUntil(*tnc, *port, [&] { return port->Waiting() == 10; }));
  EXPECT_DOUBLE_EQ(port->SecondsUntilData(), 0);
  EXPECT_EQ(port->Read(), "\rcmd:\rcmd:");
  EXPECT_LT(port->SecondsUntilData(), 0);
  // Once the buffer is empty the same descriptor is offered again; the device was not reopened.
  EXPECT_EQ(port->WaitFd(), fd);
}

TEST_F(DevicePortTest, LostDeviceIsReportedAndFoundAgain) {
  auto tnc = MakeTnc(clock_, "");
  Plug(*tnc);
  std::string error;
  auto port = MakePort(link_, "/", clock_, error);
  ASSERT_NE(port, nullptr) << error;
  port->SetName("COM1");
  ASSERT_TRUE(port->Open(9600));

  tnc->Close();  // the adapter is pulled out
  EXPECT_EQ(port->Waiting(), 0);
  EXPECT_EQ(port->Problem(), "COM1 lost, retrying");
  EXPECT_EQ(port->Read(), "");
  port->Write("\x03");  // goes nowhere, no crash
  EXPECT_EQ(port->WaitFd(), -1);

  // Plugged in again (a new device node under the same name): found at the
  // next try, not before the retry time.
  auto again = MakeTnc(clock_, "");
  Plug(*again);
  // Two half periods bracket the retry: after the first the device is there but must not be taken
  // yet, after the second the time is exactly up.
  clock_.Advance(kRetrySeconds / 2);
  EXPECT_EQ(port->Waiting(), 0);
  EXPECT_EQ(port->Problem(), "COM1 lost, retrying");
  EXPECT_EQ(port->Reconnects(), 0);
  clock_.Advance(kRetrySeconds / 2);
  // Called for its side effect: the retry happens inside a call to the port, not in the
  // background.
  port->Waiting();
  EXPECT_EQ(port->Problem(), "");
  EXPECT_EQ(port->Reconnects(), 1);
  port->Write("\x03");
  std::string got;
  ASSERT_TRUE(PumpUntil(*again, *port, [&] {
    got += port->Read();
    return got == "\rcmd:";
  })) << got;
}

TEST_F(DevicePortTest, MissingDeviceKeepsTrying) {
  std::string error;
  auto port = MakePort(dir_ + "/ttyNOTHERE", "/", clock_, error);
  ASSERT_NE(port, nullptr) << error;
  port->SetName("COM2");
  // Open fails, yet the port stays usable and goes on trying, which is why Problem() says "down"
  // here and not "lost".
  EXPECT_FALSE(port->Open(4800));
  EXPECT_EQ(port->Problem(), "COM2 down, retrying");
  EXPECT_TRUE(port->Retrying());
  EXPECT_EQ(port->Waiting(), 0);
  auto tnc = MakeTnc(clock_, "");
  // Plug() would link the fixture's ttyTNC name, but this port was made for another one.
  std::filesystem::create_symlink(tnc->SlavePath(), dir_ + "/ttyNOTHERE");
  clock_.Advance(kRetrySeconds);
  port->Waiting();
  EXPECT_EQ(port->Problem(), "");
  EXPECT_FALSE(port->Retrying());
  port->Close();
  EXPECT_EQ(port->Problem(), "");
  EXPECT_FALSE(port->IsOpen());
}

TEST_F(DevicePortTest, RefusesWhatIsNoSerialDeviceOrSpeed) {
  std::string error;
  std::string plain = dir_ + "/plain.txt";
  ::close(::creat(plain.c_str(), 0600));
  auto port = MakePort(plain, "/", clock_, error);
  ASSERT_NE(port, nullptr);
  port->SetName("COM1");
  // The file can be opened, so the refusal must come from its not being a terminal.
  EXPECT_FALSE(port->Open(9600));
  EXPECT_EQ(port->Problem(), "COM1 not serial");

  if (::geteuid() != 0) {  // the superuser may open anything
    std::string locked = dir_ + "/ttyLOCKED";
    ::close(::creat(locked.c_str(), 0000));
    auto denied = MakePort(locked, "/", clock_, error);
    denied->SetName("COM1");
    EXPECT_FALSE(denied->Open(9600));
    EXPECT_EQ(denied->Problem(), "COM1 not permitted");
  }

  auto tnc = MakeTnc(clock_, "");
  auto odd = MakePort(tnc->SlavePath(), "/", clock_, error);
  odd->SetName("COM1");
  // The pty behind this port is a working one, which leaves the speed as the only ground for
  // refusal.
  EXPECT_FALSE(odd->Open(1234));
  EXPECT_EQ(odd->Problem(), "COM1 bad baud 1234");
  clock_.Advance(kRetrySeconds * 3);
  EXPECT_EQ(odd->Waiting(), 0);
}

}  // namespace
}  // namespace pf
