#pragma once
// A log file of length-prefixed records (the error log) that stays readable and bounded: a torn
// record (a crash mid-append, a damaged byte) ends the readable part, and the next append rewrites
// the file without it; past the size limit the oldest records are dropped whole, down to three
// quarters of it.
#include <cstdint>
#include <string>
#include <vector>

namespace rs::RecordLog {

struct Scan {
    std::vector<std::string> records;  // every whole record before a tear
    std::size_t wholeBytes = 0;         // bytes those records take
    std::string tear;                   // empty, or where and why the file tore
};

Scan Read(const std::vector<std::uint8_t>& bytes);

// Appends one record, keeping the file at most maxBytes (a record larger than that is kept alone).
// The record is in the file on return; its fsync runs on the engine's flushing thread (DiskSync).
// Throws std::runtime_error when the file cannot be written.
void Append(const std::string& path, const std::string& record, std::size_t maxBytes);

}  // namespace rs::RecordLog
