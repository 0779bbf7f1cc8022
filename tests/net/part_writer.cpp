// A child whose output comes in part: it writes "hello" at once, and ends when its input does.
#include <cstdio>

int main() {
    std::fputs("hello", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
}
