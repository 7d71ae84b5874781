#pragma once
// `runstrike --check-assets`: every module that owns a kind of asset file registers a check that
// loads all of them and reports each problem as "file:line:col: what".
#include <functional>
#include <string>
#include <vector>

namespace rs::AssetChecks {

using Check = std::function<void(std::vector<std::string>& errors)>;
void Register(std::string name, Check check);
// Runs every check; returns the problems found (empty when all assets load).
std::vector<std::string> RunAll();

}  // namespace rs::AssetChecks
