// Weather station and reports, DF bearings and fixes, telemetry.
#pragma once

struct WxDfTlmState {
};
