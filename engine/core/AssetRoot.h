#pragma once
// Where the asset folder is. Looked up once: next to the executable (../share/runstrike, as installed),
// then $RS_ASSETS, then the source tree the program was built from — that last one only for a
// program still inside its build tree, so an installed or copied binary never reads a checkout.
#include <string>
#include <vector>

namespace rs {

// The asset folder in use; empty when none of the candidates holds one.
const std::string& AssetRoot();
void SetAssetRoot(std::string dir);
// The folders AssetRoot() tries, in order, so an error can say which were looked at.
std::vector<std::string> AssetRootCandidates();
// What to tell the player when AssetRoot() is empty: every folder tried and how to point at one.
std::string AssetRootProblem();

}  // namespace rs
