// tessel: the map editor.
#include <cstdio>

int main() {
  std::puts("tessel: not built yet");
  return 1;
}
