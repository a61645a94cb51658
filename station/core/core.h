// Station core state: start-up values, main-loop timers, error policy, ports and TNC control.
#pragma once

struct CoreState {
};
