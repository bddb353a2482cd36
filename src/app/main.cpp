// veltrano: the show.
#include <cstdio>

#include "app/main_loop.h"

int main() {
    if (!enterProgramFolder()) std::fprintf(stderr, "cannot enter the program's folder\n");
    return runShow();
}
