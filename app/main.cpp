#include <cstdio>

int main()
{
    std::puts("Vevozer");
    return 0;
}
