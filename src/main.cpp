#include <cstdio>

int main() {
  std::puts("Vantorix Desktop");
  return 0;
}
