#pragma once
// The version and the commit this program was built from, written at build time.

namespace rs::build {
extern const char* const kVersion;
extern const char* const kCommit;
}  // namespace rs::build
