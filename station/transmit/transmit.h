// Own reports, transmit schedule and paths, objects, Morse announcements.
#pragma once

struct TransmitState {
};
