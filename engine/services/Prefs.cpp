#include "engine/services/Prefs.h"
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/services/DataDir.h"
#include "engine/services/FileIO.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <unordered_map>
#include <variant>

// Damage and failures are handled here, never thrown at the game:
// - On open the database must pass SQLite's quick check and read whole. A damaged one is moved
//   aside as "<name>.corrupt" (its WAL with it), every value that could still be read is written
//   into a fresh database, and the game keeps playing with them.
// - The same recovery runs once if a write later finds the file damaged; the cache holds every
//   value, so nothing is lost.
// - A store that cannot be written at all (read-only file or folder, full disk) keeps the values in
//   memory and is reported once per run, not once per write.
// Each of these leaves one text in `problems`, which the game's save store takes for its error log.

namespace rs::Prefs {
namespace {

using Value = std::variant<int, float, std::string>;

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

struct Store {
    std::string path;
    std::unique_ptr<sqlite3, DbClose> db;  // null when the database could not be opened
    std::unordered_map<std::string, Value> cache;
    Stmt upsert, erase;
    int batchDepth = 0;
    bool recovered = false;    // a damaged file was set aside in this run
    bool writeFailed = false;  // a write failure was reported in this run
    std::vector<std::string> problems;
};
// A store being opened on a worker (OpenAhead): what it found, for the main thread to settle.
struct Ahead {
    std::unique_ptr<Store> store = std::make_unique<Store>();
    std::string why;
    bool damaged = false;
    std::thread worker;  // joined before anything else here is touched
    ~Ahead() {
        if (worker.joinable()) worker.join();
    }
};
// The running engine's store: opened on first use in the data dir of that moment, closed (its log
// checkpointed into the file) when the engine goes.
struct PrefsService {
    std::unique_ptr<Store> store;
    std::unique_ptr<Ahead> ahead;
};
PrefsService& Service() { return Engine::Get().service<PrefsService>(); }
std::unique_ptr<Store>& StorePtr() { return Service().store; }

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

void Recover(Store& st, const std::string& why);

// A failed write: damage is recovered from once; anything else is reported once.
void WriteFailed(Store& st, int rc, const std::string& what) {
    if (IsDamage(rc) && !st.recovered) {
        Recover(st, what);
        return;
    }
    if (st.writeFailed) return;
    st.writeFailed = true;
    std::string text = fmt::format("the preference database '{}' cannot be written ({}); values are kept for this run only",
                                   st.path, what);
    Log::Error("Prefs: {}", text);
    st.problems.push_back(std::move(text));
}

int Exec(Store& st, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(st.db.get(), sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string what = fmt::format("{}: {}", sql, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        WriteFailed(st, rc, what);
    }
    return rc;
}

Stmt Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
    return Stmt(s);
}

// Reads every row it can into the cache; false (with the reason) when the table could not be read whole.
bool ReadRows(Store& st, std::string& why, bool& damaged) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(st.db.get(), "SELECT key, value FROM prefs", -1, &raw, nullptr);
    Stmt sel(raw);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(st.db.get());
        damaged = IsDamage(rc);
        return false;
    }
    while ((rc = sqlite3_step(sel.get())) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(sel.get(), 0));
        if (!k) continue;
        switch (sqlite3_column_type(sel.get(), 1)) {
            case SQLITE_INTEGER: st.cache[k] = int(sqlite3_column_int64(sel.get(), 1)); break;
            case SQLITE_FLOAT: st.cache[k] = float(sqlite3_column_double(sel.get(), 1)); break;
            case SQLITE_TEXT: {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(sel.get(), 1));
                st.cache[k] = std::string(t ? t : "", std::size_t(sqlite3_column_bytes(sel.get(), 1)));
                break;
            }
            default: break;
        }
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(st.db.get());
        damaged = IsDamage(rc);
        return false;
    }
    return true;
}

// Empty when SQLite's quick check passes, else what it found first.
std::string QuickCheck(sqlite3* db, bool& damaged) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr);
    Stmt s(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) {
        damaged = IsDamage(rc);
        return sqlite3_errmsg(db);
    }
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    std::string result = t ? t : "?";
    if (result == "ok") return {};
    damaged = true;
    return result;
}

// Opens st.path and makes the table; false with the reason when the file is not a usable database.
bool OpenFile(Store& st, std::string& why, bool& damaged) {
    st.upsert.reset();
    st.erase.reset();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(st.path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    st.db.reset(raw);
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : "out of memory";
        damaged = IsDamage(rc);
        st.db.reset();
        return false;
    }
    sqlite3_busy_timeout(raw, 2000);
    // A damaged header shows here already. Other failures (a read-only file) leave the values
    // readable; the first write reports them.
    for (const char* sql : {"PRAGMA journal_mode=WAL",
                            // NORMAL in WAL mode: a crash may lose the last commits but never corrupts the database.
                            "PRAGMA synchronous=NORMAL",
                            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"}) {
        rc = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
        if (IsDamage(rc)) {
            why = sqlite3_errmsg(raw);
            damaged = true;
            return false;
        }
    }
    return true;
}

void PrepareWrites(Store& st) {
    st.upsert = Prepare(st.db.get(), "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    st.erase = Prepare(st.db.get(), "DELETE FROM prefs WHERE key = ?1");
}

void Bind(sqlite3_stmt* s, const std::string& key, const Value& v) {
    sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int64(s, 2, *i);
    else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(s, 2, double(*f));
    else {
        const auto& str = std::get<std::string>(v);
        sqlite3_bind_text(s, 2, str.data(), int(str.size()), SQLITE_TRANSIENT);
    }
}

// Moves the damaged file aside and starts a fresh one holding every cached value.
void Recover(Store& st, const std::string& why) {
    st.recovered = true;
    st.upsert.reset();
    st.erase.reset();
    st.db.reset();
    std::string aside;
    try {
        aside = MoveAside(st.path);
    } catch (const std::exception& e) {
        std::string text = fmt::format("the preference database '{}' is damaged ({}) and {}; values are kept for this run only",
                                       st.path, why, e.what());
        Log::Error("Prefs: {}", text);
        st.problems.push_back(std::move(text));
        st.writeFailed = true;
        return;
    }
    // The WAL belongs to the damaged file; replayed into a fresh one it would damage that too.
    std::error_code ec;
    std::filesystem::rename(st.path + "-wal", aside + "-wal", ec);
    std::filesystem::remove(st.path + "-shm", ec);
    std::string openWhy;
    bool damagedAgain = false;
    bool ok = OpenFile(st, openWhy, damagedAgain);
    if (ok) {
        PrepareWrites(st);
        ok = st.upsert != nullptr;
        if (ok) {
            sqlite3_exec(st.db.get(), "BEGIN", nullptr, nullptr, nullptr);
            for (auto& [k, v] : st.cache) {
                Bind(st.upsert.get(), k, v);
                if (sqlite3_step(st.upsert.get()) != SQLITE_DONE) ok = false;
                sqlite3_reset(st.upsert.get());
                sqlite3_clear_bindings(st.upsert.get());
            }
            if (sqlite3_exec(st.db.get(), ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) ok = false;
            if (!ok) openWhy = sqlite3_errmsg(st.db.get());
            // A batch that was open when the damage showed goes on in the fresh file.
            if (ok && st.batchDepth > 0) sqlite3_exec(st.db.get(), "BEGIN", nullptr, nullptr, nullptr);
        }
    }
    std::string text = fmt::format("the preference database '{}' was damaged ({}); kept as '{}', {} value(s) recovered "
                                   "into a fresh one",
                                   st.path, why, aside, st.cache.size());
    if (!ok) {
        text += fmt::format(", which cannot be written ({}); values are kept for this run only", openWhy);
        st.writeFailed = true;
    }
    Log::Error("Prefs: {}", text);
    st.problems.push_back(std::move(text));
}

// The part of opening that only touches the file (safe on a worker: it logs nothing): opens it,
// checks it and reads every value it can.
void Attempt(Store& st, std::string& why, bool& damaged) {
    if (OpenFile(st, why, damaged)) {
        why = QuickCheck(st.db.get(), damaged);
        std::string readWhy;
        // Whatever rows can still be read are salvaged, even from a damaged file.
        if (!ReadRows(st, readWhy, damaged) && why.empty()) why = readWhy;
    }
}

// What the attempt found decides the rest, on the main thread: recovery, reports, the writes.
void Settle(Store& st, const std::string& why, bool damaged) {
    if (damaged) {
        Recover(st, why);
        return;
    }
    if (!st.db || !why.empty()) {
        std::string text = fmt::format("cannot {} '{}': {}; values are kept for this run only", st.db ? "read" : "open",
                                       st.path, why);
        Log::Error("Prefs: {}", text);
        st.problems.push_back(std::move(text));
        st.writeFailed = true;
        if (!st.db) return;
    }
    PrepareWrites(st);
}

// Where the store of this moment lives; empty (with the problem reported) when there is no data dir.
std::string PathNow(Store* reportTo) {
    try {
        return DataDir::Get() + "/prefs.db";
    } catch (const std::exception& e) {
        if (reportTo) {
            std::string text = fmt::format("{}; values are kept for this run only", e.what());
            Log::Error("Prefs: {}", text);
            reportTo->problems.push_back(std::move(text));
            reportTo->writeFailed = true;
        }
        return {};
    }
}

void Open(Store& st) {
    st.path = PathNow(&st);
    if (st.path.empty()) return;
    std::string why;
    bool damaged = false;
    Attempt(st, why, damaged);
    Settle(st, why, damaged);
}

Store& Get() {
    PrefsService& service = Service();
    auto& store = service.store;
    if (store) return *store;
    if (std::unique_ptr<Ahead> ahead = std::move(service.ahead)) {
        ahead->worker.join();
        // Opened for the data dir of that moment; if it has changed since, the first use decides.
        if (ahead->store->path == PathNow(nullptr)) {
            store = std::move(ahead->store);
            Settle(*store, ahead->why, ahead->damaged);
            return *store;
        }
    }
    store = std::make_unique<Store>();
    Open(*store);
    return *store;
}

void Run(Store& st, sqlite3_stmt* s, const std::string& key) {
    int rc = sqlite3_step(s);
    std::string err = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(sqlite3_db_handle(s));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) WriteFailed(st, rc, fmt::format("storing '{}': {}", key, err));
    else if (st.batchDepth == 0) StorageChanged();
}

void Write(const std::string& key, const Value& v) {
    Store& st = Get();
    st.cache[key] = v;
    if (!st.upsert) return;
    Bind(st.upsert.get(), key, v);
    Run(st, st.upsert.get(), key);
}

template <typename T>
T Read(const std::string& key) {
    Store& st = Get();
    auto it = st.cache.find(key);
    if (it == st.cache.end()) return T{};
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return T{};
}

}  // namespace

void OpenAhead() {
    PrefsService& service = Service();
    if (service.store || service.ahead) return;
    std::string path = PathNow(nullptr);
    if (path.empty()) return;  // the first use reports it
    auto ahead = std::make_unique<Ahead>();
    ahead->store->path = std::move(path);
    Ahead* a = ahead.get();
    try {
        ahead->worker = std::thread([a] { Attempt(*a->store, a->why, a->damaged); });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the first use opens it
    }
    service.ahead = std::move(ahead);
}

int GetInt(const std::string& key) { return Read<int>(key); }
float GetFloat(const std::string& key) { return Read<float>(key); }
std::string GetString(const std::string& key) { return Read<std::string>(key); }
bool HasKey(const std::string& key) { return Get().cache.count(key) != 0; }

void SetInt(const std::string& key, int value) { Write(key, value); }
void SetFloat(const std::string& key, float value) { Write(key, value); }
void SetString(const std::string& key, const std::string& value) { Write(key, value); }

void DeleteKey(const std::string& key) {
    Store& st = Get();
    st.cache.erase(key);
    if (!st.erase) return;
    sqlite3_bind_text(st.erase.get(), 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    Run(st, st.erase.get(), key);
}

void DeleteAll() {
    Store& st = Get();
    st.cache.clear();
    if (st.db) Exec(st, "DELETE FROM prefs");
}

Batch::Batch() {
    Store& st = Get();
    if (st.batchDepth++ == 0 && st.db) Exec(st, "BEGIN");
}

Batch::~Batch() {
    auto& store = StorePtr();
    if (!store) return;
    if (--store->batchDepth == 0 && store->db && !sqlite3_get_autocommit(store->db.get())) {
        if (Exec(*store, "COMMIT") != SQLITE_OK && store->db) sqlite3_exec(store->db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        else StorageChanged();
    }
}

std::vector<std::string> TakeProblems() {
    auto& store = StorePtr();
    if (!store) return {};
    return std::exchange(store->problems, {});
}

}  // namespace rs::Prefs
