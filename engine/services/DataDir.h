#pragma once
// The application's private data directory: the preference database, the save files and the logs.
// Resolution order: an explicit directory (the app's --data-dir), else $XDG_DATA_HOME/runstrike,
// else ~/.local/share/runstrike. It is created on first use.
#include <string>

namespace rs::DataDir {

void Set(const std::string& dir);  // --data-dir; takes effect on the next Get()
const std::string& Get();          // resolved, created if missing; throws std::runtime_error if it cannot be
void Reset();                      // forget the resolved directory (tests)

// For tests: a fresh empty directory under $RS_TEST_TMP (or /tmp), made the data directory.
std::string UseTempDir();

}  // namespace rs::DataDir
