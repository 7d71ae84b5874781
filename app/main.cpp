#include "app/App.h"
#include "app/HeapWarmUp.h"

#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A load's worker threads grow their malloc arenas a page run at a time by default, each
    // step a syscall that holds up every other thread's page faults. Growing (and keeping) the
    // heap a megabyte at a time removes nearly all of those calls (330 of 410 in a first load).
    mallopt(M_TOP_PAD, 1 << 20);
#endif
    // The largest level's first load takes about 3.5 MB of new heap on the loading thread.
    rs::app::HeapWarmUp warmUp(4u << 20);
    return rs::app::Run(std::vector<std::string>(argv, argv + argc));
}
