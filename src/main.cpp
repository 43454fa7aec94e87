// Placeholder until the terminal platform lands.
#include <cstdio>
int main() {
  std::fputs("tumkins: the terminal platform is not built yet\n", stderr);
  return 1;
}
