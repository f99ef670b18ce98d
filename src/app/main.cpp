#include <cstdio>
int main() { std::puts("astrofray"); return 0; }
