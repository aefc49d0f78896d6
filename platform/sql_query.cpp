/*
 * Wraps SQLite connections and statements so that handles are released by destructors and most
 * failures become TSqlError. A query gathers its parameters first; Open or Execute then has
 * Prepare compile the SQL and bind them, and Step fetches a row or notes the end. The field
 * readers work on the row SQLite currently holds, so they are valid only between a successful step
 * and Close. A query either owns its connection or borrows one that must outlive it.
 */
#include "platform/sql_query.h"

#include <sqlite3.h>

#include <sys/stat.h>

namespace platform {

namespace {

// How long a statement waits for another connection's write to end.
constexpr int kBusyTimeoutMs = 10000;

// The message belongs to the handle and the next SQLite call on it may replace it, so call this
// directly after the failing call.
[[noreturn]] void Fail(sqlite3* db, const std::string& what)
{
    throw TSqlError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

// Directories and empty paths are refused too; SQLite would open a temporary database for an empty
// name.
bool IsFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the handle, so one connection must not be
// used by two threads at the same time.
sqlite3* OpenHandle(const std::string& path, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The log mode lets searches read while another connection writes. A file
    // that is no database fails here silently and reports at its first statement.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    return db;
}

} // namespace

std::unique_ptr<TSqlConnection> TSqlConnection::Open(const std::string& utf8Path)
{
    if (!IsFile(utf8Path)) return nullptr;
    sqlite3* db = OpenHandle(utf8Path, SQLITE_OPEN_READWRITE);
    if (!db) return nullptr;
    return std::unique_ptr<TSqlConnection>(new TSqlConnection(db));
}

std::unique_ptr<TSqlConnection> TSqlConnection::CreateNew(const std::string& utf8Path)
{
    struct stat st {};
    // Anything already at the path counts as existing, a directory included.
    if (::stat(utf8Path.c_str(), &st) == 0) throw TSqlError("database exists: " + utf8Path);
    sqlite3* db = OpenHandle(utf8Path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) throw TSqlError("cannot create database: " + utf8Path);
    return std::unique_ptr<TSqlConnection>(new TSqlConnection(db));
}

// The v2 form puts off the real close until the last statement on the handle is finalized.
TSqlConnection::~TSqlConnection() { sqlite3_close_v2(db_); }

void TSqlConnection::Execute(const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is allocated by SQLite, so it is copied and freed before the throw.
        const std::string text = message ? message : "error";
        sqlite3_free(message);
        throw TSqlError(text);
    }
}

// Compare only values taken from the same connection; its own commits do not change the number.
std::int64_t TSqlConnection::DataVersion()
{
    TSqlQuery query(*this, "PRAGMA data_version");
    query.Open();
    const std::int64_t version = query.Eof() ? 0 : query.FieldInt("data_version");
    query.Close();
    return version;
}

std::int64_t TSqlConnection::LastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

void TSqlConnection::BackupTo(const std::string& utf8Path)
{
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(utf8Path.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(target);
        throw TSqlError("cannot open backup target: " + utf8Path);
    }
    sqlite3_busy_timeout(target, kBusyTimeoutMs);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", db_, "main");
    // When the backup cannot start, SQLite leaves the error in the target handle, not in the
    // source.
    int rc = backup ? SQLITE_OK : sqlite3_errcode(target);
    if (backup) {
        // A writer holding the source makes a step busy: wait as the statements do.
        do {
            // -1 asks for all remaining pages in one step, so success arrives as SQLITE_DONE; a
            // busy or locked result sleeps 10 ms and tries again.
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(10);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        // Finish must run after a failed step as well, to release the backup. Its result counts
        // only after SQLITE_DONE, so an earlier step error is not overwritten.
        const int finish = sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE) rc = finish;
    }
    // The copy is a plain single file: no log beside it.
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        rc = sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // Copied before the close, which frees the handle's message.
    const std::string message = sqlite3_errmsg(target);
    sqlite3_close(target);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) throw TSqlError("backup failed: " + message);
}

bool TSqlConnection::CheckFile(const std::string& utf8Path, const std::string& table)
{
    if (!IsFile(utf8Path)) return false;
    sqlite3* db = nullptr;
    // Opened here rather than through OpenHandle, whose switch to write-ahead logging could alter
    // the file.
    if (sqlite3_open_v2(utf8Path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Steps the statement to its end; the first row's first column, when wanted.
    const auto run = [db](const std::string& sql, std::string* first) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return false;
        }
        int rc = SQLITE_ROW;
        for (bool firstRow = true; (rc = sqlite3_step(stmt)) == SQLITE_ROW; firstRow = false)
            if (first && firstRow) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                *first = text ? reinterpret_cast<const char*>(text) : "";
            }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    std::string verdict;
    // A sound file gives the single row "ok"; otherwise the rows describe problems, so the first
    // row decides. A missing table fails at prepare and also gives false.
    const bool sound =
        run("PRAGMA quick_check", &verdict) && verdict == "ok" && run("SELECT * FROM \"" + table + "\"", nullptr);
    sqlite3_close(db);
    return sound;
}

std::unique_ptr<TSqlQuery> TSqlQuery::Create(const std::string& utf8Path, const std::string& sql)
{
    std::unique_ptr<TSqlConnection> connection = TSqlConnection::Open(utf8Path);
    if (!connection) return nullptr;
    return std::unique_ptr<TSqlQuery>(new TSqlQuery(std::move(connection), sql));
}

// own_ is declared before connection_ and so is already filled when own_.get() is read.
TSqlQuery::TSqlQuery(std::unique_ptr<TSqlConnection> own, const std::string& sql)
    : own_(std::move(own)), connection_(own_.get()), sql_(sql)
{
}

TSqlQuery::TSqlQuery(TSqlConnection& connection, const std::string& sql) : connection_(&connection), sql_(sql) {}

// Runs before the members are destroyed, so the statement is finalized while its connection is
// still open.
TSqlQuery::~TSqlQuery() { Close(); }

// A parameter holds a text or a number; with neither set it binds NULL. The list survives Close,
// so a query can be run again with the same values.
void TSqlQuery::AddParam(const std::string& text) { params_.push_back({text, std::nullopt}); }
void TSqlQuery::AddParam(std::int64_t value) { params_.push_back({std::nullopt, value}); }
void TSqlQuery::AddNullParam() { params_.push_back({}); }

void TSqlQuery::Prepare()
{
    Close();
    sqlite3* db = connection_->Handle();
    if (sqlite3_prepare_v2(db, sql_.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
        stmt_ = nullptr;
        Fail(db, "prepare");
    }
    for (std::size_t i = 0; i < params_.size(); ++i) {
        // SQLite numbers placeholders from 1, so params_[0] goes to placeholder 1.
        const int at = static_cast<int>(i) + 1;
        const TParam& p = params_[i];
        int rc = SQLITE_OK;
        // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so params_ must stay
        // unchanged while the statement is open.
        if (p.text) rc = sqlite3_bind_text(stmt_, at, p.text->data(), static_cast<int>(p.text->size()), SQLITE_STATIC);
        else if (p.number) rc = sqlite3_bind_int64(stmt_, at, *p.number);
        else rc = sqlite3_bind_null(stmt_, at);
        // One parameter too many ends here with a range error; a placeholder without a parameter
        // stays NULL.
        if (rc != SQLITE_OK) Fail(db, "bind");
    }
    columns_.clear();
    for (int c = 0; c < sqlite3_column_count(stmt_); ++c) columns_.emplace_back(sqlite3_column_name(stmt_, c));
}

void TSqlQuery::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) hasRow_ = true;
    else if (rc == SQLITE_DONE) hasRow_ = false;
    else Fail(connection_->Handle(), "step");
}

void TSqlQuery::Open()
{
    Prepare();
    // Tells an empty result from one read to its end. With no rows, IsEmpty and Eof are both true;
    // after one row and a Next, only Eof is.
    atFirst_ = true;
    Step();
}

void TSqlQuery::Next()
{
    // Stepping a finished statement again could restart it from the first row, so Next does
    // nothing at the end.
    if (!stmt_ || !hasRow_) return;
    atFirst_ = false;
    Step();
}

// Names match without regard to ASCII case, and the first of two equal names wins.
int TSqlQuery::ColumnIndex(const std::string& column) const
{
    for (std::size_t c = 0; c < columns_.size(); ++c)
        if (sqlite3_stricmp(columns_[c].c_str(), column.c_str()) == 0) return static_cast<int>(c);
    return -1;
}

bool TSqlQuery::HasField(const std::string& column) const { return ColumnIndex(column) >= 0; }

std::string TSqlQuery::FieldText(const std::string& column) const
{
    const int c = ColumnIndex(column);
    if (c < 0 || !hasRow_) throw TSqlError("no field " + column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
    if (!text) return {};
    // The length is asked for after the text, so it counts the UTF-8 bytes, and zero bytes inside
    // the value are kept.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c)));
}

std::int64_t TSqlQuery::FieldInt(const std::string& column) const
{
    const int c = ColumnIndex(column);
    if (c < 0 || !hasRow_) throw TSqlError("no field " + column);
    // SQLite converts here: NULL gives 0 and the text "12abc" gives 12. Use FieldIsNull to tell
    // NULL from a real 0.
    return sqlite3_column_int64(stmt_, c);
}

bool TSqlQuery::FieldIsNull(const std::string& column) const
{
    const int c = ColumnIndex(column);
    if (c < 0 || !hasRow_) throw TSqlError("no field " + column);
    return sqlite3_column_type(stmt_, c) == SQLITE_NULL;
}

void TSqlQuery::Execute()
{
    Prepare();
    // If this throws, the statement stays open until the next Prepare, Close or the destructor
    // finalizes it.
    Step();
    Close();
}

void TSqlQuery::Close()
{
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    // Clearing the flag makes the field readers throw instead of reaching for a finalized
    // statement.
    hasRow_ = false;
}

} // namespace platform
