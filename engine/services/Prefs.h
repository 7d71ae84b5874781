#pragma once
// The key-value preference store: integer, float and string values by text key, persistent across
// launches. Backed by SQLite (WAL) at <data dir>/prefs.db and mirrored in memory, so reads cost a
// hash lookup. Each Set is its own transaction unless a Prefs::Batch is open, in which case the
// batch commits once when it ends (a save of many keys is one transaction).
// A key never written, or written with another type, reads 0, 0.0 or "".
// Storage failures never throw: they are logged and the value is kept in memory for this run.
// A damaged database is moved aside as "prefs.db.corrupt" and a fresh one holds what could be read.
// The open store belongs to the running Engine: it opens on first use in that moment's data dir and
// closes with the engine, so the next engine reads the file afresh, as a new launch does.
#include <string>
#include <vector>

namespace rs::Prefs {

int GetInt(const std::string& key);
float GetFloat(const std::string& key);
std::string GetString(const std::string& key);
bool HasKey(const std::string& key);

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
void DeleteAll();

// Starts opening the store on a worker thread (checking the file and reading every value take a
// few milliseconds, far more on a busy disk) so that a scene can load meanwhile; the first use
// waits for it and reports what it found, as an open on first use would. Does nothing once open.
void OpenAhead();

// Groups writes into one transaction; nests (only the outermost commits).
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

// What the store met and handled since the last call (a damaged file set aside, a store that cannot
// be written), one text each, for the game's error log. Each problem is reported once.
std::vector<std::string> TakeProblems();

}  // namespace rs::Prefs
