// Mesa's software GL driver keeps a few small allocations for the life of the process and is
// unloaded when the context goes, which turns them into leaks LeakSanitizer cannot even name.
// Pinning the driver keeps its frames symbolised so these third-party blocks can be suppressed;
// anything leaked from our own code is still reported.
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
    // libdbus (reached through SDL when a display is present) keeps its connection data too.
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa\nleak:libEGL_mesa\nleak:libdbus-1.so\n";
}

namespace {
struct PinMesaDriver {
    PinMesaDriver() { dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE); }
} pin;
}  // namespace
