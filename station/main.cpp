// vemo: the station program.
#include <cstdio>

int main() {
  std::puts("vemo: not built yet");
  return 1;
}
