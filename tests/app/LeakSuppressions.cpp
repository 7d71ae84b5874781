// The recorded window run meets the same process-lifetime allocations of Mesa and libdbus as the
// render tests; one list of suppressions serves both.
#include "engine/render/LeakSuppressions.cpp"
