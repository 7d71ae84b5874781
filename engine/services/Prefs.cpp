#include "engine/services/Prefs.h"

#include "engine/core/Log.h"
#include "engine/services/DataDir.h"

#include <sqlite3.h>

#include <memory>
#include <unordered_map>
#include <variant>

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
    std::unique_ptr<sqlite3, DbClose> db;  // null when the database could not be opened
    std::unordered_map<std::string, Value> cache;
    Stmt upsert, erase;
    int batchDepth = 0;
};
std::unique_ptr<Store> store;

void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error("Prefs: {} failed: {}", sql, err ? err : "?");
        sqlite3_free(err);
    }
}

Stmt Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        Log::Error("Prefs: cannot prepare '{}': {}", sql, sqlite3_errmsg(db));
        return nullptr;
    }
    return Stmt(s);
}

void Open(Store& st) {
    std::string path;
    try {
        path = DataDir::Get() + "/prefs.db";
    } catch (const std::exception& e) {
        Log::Error("Prefs: {}; values are kept for this run only", e.what());
        return;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    st.db.reset(raw);
    if (rc != SQLITE_OK) {
        Log::Error("Prefs: cannot open '{}': {}; values are kept for this run only", path,
                   raw ? sqlite3_errmsg(raw) : "out of memory");
        st.db.reset();
        return;
    }
    sqlite3_busy_timeout(raw, 2000);
    Exec(raw, "PRAGMA journal_mode=WAL");
    // NORMAL in WAL mode: a crash may lose the last commits but never corrupts the database.
    Exec(raw, "PRAGMA synchronous=NORMAL");
    Exec(raw, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    if (Stmt sel = Prepare(raw, "SELECT key, value FROM prefs")) {
        while (sqlite3_step(sel.get()) == SQLITE_ROW) {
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
    }
    st.upsert = Prepare(raw, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    st.erase = Prepare(raw, "DELETE FROM prefs WHERE key = ?1");
}

Store& Get() {
    if (!store) {
        store = std::make_unique<Store>();
        Open(*store);
    }
    return *store;
}

void Run(sqlite3_stmt* s, const std::string& key) {
    if (sqlite3_step(s) != SQLITE_DONE)
        Log::Error("Prefs: cannot store '{}': {}", key, sqlite3_errmsg(sqlite3_db_handle(s)));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

void Write(const std::string& key, const Value& v) {
    Store& st = Get();
    st.cache[key] = v;
    if (!st.upsert) return;
    sqlite3_stmt* s = st.upsert.get();
    sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int64(s, 2, *i);
    else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(s, 2, double(*f));
    else {
        const auto& str = std::get<std::string>(v);
        sqlite3_bind_text(s, 2, str.data(), int(str.size()), SQLITE_TRANSIENT);
    }
    Run(s, key);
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
    Run(st.erase.get(), key);
}

void DeleteAll() {
    Store& st = Get();
    st.cache.clear();
    if (st.db) Exec(st.db.get(), "DELETE FROM prefs");
}

Batch::Batch() {
    Store& st = Get();
    if (st.batchDepth++ == 0 && st.db) Exec(st.db.get(), "BEGIN");
}

Batch::~Batch() {
    if (!store) return;  // Reset inside a batch: nothing left to commit
    if (--store->batchDepth == 0 && store->db) Exec(store->db.get(), "COMMIT");
}

void Reset() { store.reset(); }

}  // namespace rs::Prefs
