#include "engine/services/RecordLog.h"

#include "engine/services/FileIO.h"
#include "engine/services/LengthPrefixed.h"

#include <fmt/format.h>

namespace rs::RecordLog {

Scan Read(const std::vector<std::uint8_t>& bytes) {
    Scan out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        try {
            out.records.push_back(lp::ReadString(bytes.data(), bytes.size(), pos));
        } catch (const lp::FormatError& e) {
            out.tear = fmt::format("record {} is torn at byte {}: {}", out.records.size() + 1, out.wholeBytes, e.what());
            break;
        }
        out.wholeBytes = pos;
    }
    return out;
}

void Append(const std::string& path, const std::string& record, std::size_t maxBytes) {
    std::vector<std::uint8_t> entry;
    lp::WriteString(entry, record);
    std::vector<std::uint8_t> old;
    try {
        // Kept under the limit by every append; an older, larger file is cut down here once.
        old = ReadWholeFile(path, std::max<std::size_t>(maxBytes * 4, 64u << 20));
    } catch (const FileNotFoundError&) {
    } catch (const std::exception&) {
        MoveAside(path);  // unreadable or huge: keep it for a look, start a new one
    }
    Scan scan = Read(old);
    if (scan.tear.empty() && scan.wholeBytes + entry.size() <= maxBytes) {
        // A report must not hold up its caller (the error log is written from the loading thread).
        AppendToFile(path, entry, Flush::Later);
        return;
    }
    // Rewrite: whole records only, oldest dropped until the file is three quarters full, so the
    // next rewrite is many appends away.
    const std::size_t target = scan.wholeBytes + entry.size() <= maxBytes ? maxBytes : maxBytes / 4 * 3;
    std::vector<std::vector<std::uint8_t>> kept;
    std::size_t total = entry.size();
    for (auto it = scan.records.rbegin(); it != scan.records.rend(); ++it) {
        std::vector<std::uint8_t> r;
        lp::WriteString(r, *it);
        if (total + r.size() > target) break;
        total += r.size();
        kept.push_back(std::move(r));
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(total);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) bytes.insert(bytes.end(), it->begin(), it->end());
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    WriteFileAtomic(path, bytes);
}

}  // namespace rs::RecordLog
