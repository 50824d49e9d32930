// Dies of an access violation after saying so: the crash test checks that
// Wine ends such a program with a failing status instead of handing it to a
// debugger that exits 0.
#include <cstdio>

int main()
{
    std::puts("crashing now");
    std::fflush(stdout);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    std::puts("still running");
    return 0;
}
