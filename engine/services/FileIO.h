#pragma once
// Whole-file reads and crash-safe whole-file writes for save files.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rs {

// Thrown for a file that does not exist, so callers can tell "missing" from "unreadable".
struct FileNotFoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the whole file; throws FileNotFoundError when it is missing, std::runtime_error when it
// cannot be read or is larger than maxBytes (a save is never that big; refuse rather than allocate).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes = 16u << 20);

// Tells the platform that saved data changed. The web build copies its data folder to the browser's
// storage (coalesced, in the background); on the desktop the file system already holds it.
void StorageChanged();

// Writes to path + ".tmp" in the same directory, flushes it to disk and renames it over path: a
// crash at any point leaves either the old file or the new one, never a torn one.
void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Renames a damaged file to "<path>.corrupt" (or ".corrupt.2", ".corrupt.3"... when an older copy is
// there, so no copy is ever overwritten) and returns the new name; throws std::runtime_error when
// it cannot be renamed.
std::string MoveAside(const std::string& path);

// Appends bytes in one write and fsyncs: at once, or with `Flush::Later` on the engine's flushing
// thread (DiskSync). The bytes are in the file when it returns either way, so a stopped process
// loses nothing; a later flush only leaves a power cut's window a few milliseconds longer.
enum class Flush { Now, Later };
void AppendToFile(const std::string& path, const std::vector<std::uint8_t>& bytes, Flush flush = Flush::Now);

}  // namespace rs
