// Received-packet processing: the view ring, header parsing, filters and dispatch.
#pragma once

struct ReceptionState {
};
