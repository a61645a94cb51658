// Message and bulletin traffic.
#pragma once

struct MessageState {
};
