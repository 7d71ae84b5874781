#pragma once
// Support tools: `runstrike save dump FILE` prints a save file's object graph (or the preference
// database's keys and values) as JSON and
// `runstrike save log FILE` prints the error log's records as text. Both return 0 on success and
// 1 with a message on err for a missing or malformed file.
#include <iosfwd>
#include <string>

namespace rs::SaveViewer {

int Dump(const std::string& file, std::ostream& out, std::ostream& err);
int PrintLog(const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace rs::SaveViewer
