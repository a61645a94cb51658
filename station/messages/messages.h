// Message and bulletin traffic.
#pragma once

#include <array>

constexpr int kOutgoingSlots = 23;   // outgoing messages 0..22

struct MessageState {
  // Outgoing queue: count and next send time per entry (s since midnight)
  int OutgoingCount = 0;
  std::array<float, kOutgoingSlots> OutgoingNextTime{};
};
