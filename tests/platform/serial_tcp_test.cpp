// A COM port over TCP against a listener on the loopback interface: the
// bytes both ways, the far end dropping the connection, reconnecting.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "platform/serial.h"
#include "platform/serial_host.h"
#include "platform/clock.h"

namespace pf {
namespace {


class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves the port number 0, which lets the kernel pick a free one.
    // getsockname reads it back after bind, so tests need no fixed port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { Stop(); }
  int Port() const { return port_; }
  // The next connection, or -1 when none comes within a second.
  int Accept() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) return -1;
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  }
  void Stop() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the socket as closed so that the destructor, which also calls Stop, does not close the
    // same descriptor number twice.
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Calls the port until `done` holds, waiting on its descriptor in between.
bool Until(SerialPort& port, const std::function<bool()>& done) {
  for (int i = 0; i < 100; ++i) {
    // The port has no thread driven from here: conditions that need it to make progress call
    // Waiting() or Read() themselves. With 100 rounds of 10 ms, an idle wait ends after about a
    // second.
    if (done()) return true;
    pollfd p{port.WaitFd(), POLLIN, 0};
    ::poll(&p, 1, 10);
  }
  return false;
}

// Returns what came, which is shorter than `want` after a second of silence, an end of stream or
// an error. It can also be longer, since a read takes up to 256 bytes; callers compare the whole
// text, so both show up.
std::string Receive(int fd, std::size_t want) {
  std::string got;
  while (got.size() < want) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) break;
    char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(TcpPortTest, CarriesBytesAndSurvivesTheFarEndGoing) {
  VirtualClock clock;
  Listener server;
  std::string error;
  auto port = MakePort("tcp:127.0.0.1:" + std::to_string(server.Port()), "/", clock, error);
  ASSERT_NE(port, nullptr) << error;
  port->SetName("COM3");
  ASSERT_TRUE(port->Open(9600));
  // Written before the connection is complete: kept and sent once it is.
  port->Write("\x03MYCALL N0CALL\r");
  // The kernel completes the connection from the listen queue, so this succeeds even though the
  // port has not been called since the write.
  int peer = server.Accept();
  ASSERT_GE(peer, 0);
  // Waiting() >= 0 is there for the call, which lets the port finish connecting and send what it
  // kept.
  EXPECT_TRUE(Until(*port, [&] { return port->Waiting() >= 0 && port->WaitFd() >= 0; }));
  // Fifteen bytes: the control character, 13 for the command and the carriage return.
  EXPECT_EQ(Receive(peer, 15), "\x03MYCALL N0CALL\r");
  EXPECT_EQ(port->Problem(), "");
  port->SetDtr(false);  // no modem lines over TCP; harmless
  EXPECT_TRUE(port->Dsr());

  ASSERT_EQ(::write(peer, "W1AW>APRS:hi\r", 13), 13);
  std::string got;
  ASSERT_TRUE(Until(*port, [&] {
    if (port->Waiting() > 0) got += port->Read();
    return got.size() >= 13;
  }));
  EXPECT_EQ(got, "W1AW>APRS:hi\r");

  ::close(peer);  // the server restarts
  EXPECT_TRUE(Until(*port, [&] {
    port->Waiting();
    return !port->Problem().empty();
  }));
  EXPECT_EQ(port->Problem(), "COM3 lost, retrying");
  // Must not be kept, unlike the text written before the first connection. The check after
  // reconnecting would otherwise receive these bytes ahead of \x03.
  port->Write("dropped while lost\r");

  clock.Advance(kRetrySeconds);
  port->Waiting();  // the retry
  int again = server.Accept();
  ASSERT_GE(again, 0);
  // The retry only starts the connection; further calls are needed before the port sees it
  // complete and clears the problem.
  EXPECT_TRUE(Until(*port, [&] {
    port->Waiting();
    return port->Problem().empty();
  }));
  EXPECT_EQ(port->Reconnects(), 1);
  port->Write("\x03");
  EXPECT_EQ(Receive(again, 1), "\x03");
  ::close(again);
}

TEST(TcpPortTest, FindsTheServerUnderAnyAddressOfTheName) {
  // The listener takes 127.0.0.1 only; "localhost" may name ::1 first.
  VirtualClock clock;
  Listener server;
  std::string error;
  auto port = MakePort("tcp:localhost:" + std::to_string(server.Port()), "/", clock, error);
  ASSERT_NE(port, nullptr) << error;
  // The result is not checked, because the first address tried may refuse while a later one works.
  port->Open(9600);
  // Written before any address has answered, so the text has to survive a move from one address to
  // the next.
  port->Write("x");
  int peer = -1;
  ASSERT_TRUE(Until(*port, [&] {
    port->Waiting();
    // Accept may block for up to a second, so it is called only until a peer is found. Waiting()
    // runs before it in each round to let the port try its next address.
    if (peer < 0) peer = server.Accept();
    return peer >= 0 && port->WaitFd() >= 0;
  }));
  EXPECT_EQ(Receive(peer, 1), "x");
  EXPECT_EQ(port->Problem(), "");
  ::close(peer);
}

TEST(TcpPortTest, RefusedConnectionKeepsRetryingWithoutHarm) {
  VirtualClock clock;
  int freePort;
  {
    // Binding and then closing gives a port number that was free a moment ago, so a connection to
    // it is refused.
    Listener probe;
    freePort = probe.Port();
  }  // nobody listens there now
  std::string error;
  auto port = MakePort("tcp:127.0.0.1:" + std::to_string(freePort), "/", clock, error);
  ASSERT_NE(port, nullptr) << error;
  port->SetName("COM1");
  port->Open(9600);
  // The refusal may surface only after Open has returned, so the problem text is awaited rather
  // than checked at once.
  EXPECT_TRUE(Until(*port, [&] {
    port->Waiting();
    return !port->Problem().empty();
  }));
  EXPECT_EQ(port->Problem(), "COM1 down, retrying");
  port->Write("\x03");
  EXPECT_EQ(port->Read(), "");
  // Each step is a full retry time, so every round makes another attempt due, and the port must
  // stay "down" throughout.
  for (int i = 0; i < 5; ++i) {
    clock.Advance(kRetrySeconds);
    port->Waiting();
  }
  EXPECT_EQ(port->Problem(), "COM1 down, retrying");
}

}  // namespace
}  // namespace pf
