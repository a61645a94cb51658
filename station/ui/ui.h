// Command keys, menus, status lines, help screens and the text viewer.
#pragma once

struct UiState {
};
