// A small query object over an SQLite database file: SQL text with `?`
// placeholders, values bound by position, rows read by column name. Outside
// text only ever reaches a statement as a bound value.
//
// Texts here are UTF-8; callers convert at their own boundary.
//
// A query opens its own connection to an existing file (never creating one),
// in write-ahead-log mode with a busy timeout, so that readers and a writer on
// other threads or connections wait for each other instead of failing.
// Failures of opening, preparing, stepping or executing throw TSqlError.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class TSqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One connection to a database file.
class TSqlConnection {
public:
    // Opens an existing file for reading and writing; none when the file is
    // missing or cannot be opened at all.
    static std::unique_ptr<TSqlConnection> Open(const std::string& utf8Path);
    // Makes a new, empty database file (the build's seed program; the program
    // itself never creates a dictionary). Throws when the file exists.
    static std::unique_ptr<TSqlConnection> CreateNew(const std::string& utf8Path);
    ~TSqlConnection();
    TSqlConnection(const TSqlConnection&) = delete;
    TSqlConnection& operator=(const TSqlConnection&) = delete;

    // Runs statements without parameters or results (transactions, schema).
    void Execute(const std::string& sql);
    // Changes by other connections since the file was opened show as a new
    // value (SQLite's `PRAGMA data_version`).
    std::int64_t DataVersion();
    // The row id of the row the last insert on this connection added.
    std::int64_t LastInsertRowid() const;
    // Writes a consistent copy of the whole database, the write-ahead log
    // included, into the file at the path (replaced when it exists).
    void BackupTo(const std::string& utf8Path);
    // True when the file at the path is a sound database (SQLite's quick check
    // finds nothing) whose table reads to its last row. The file is opened for
    // reading only and left as it was; any failure gives false.
    static bool CheckFile(const std::string& utf8Path, const std::string& table);
    sqlite3* Handle() const { return db_; }

private:
    explicit TSqlConnection(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

// One statement on a connection, its own or a borrowed one.
class TSqlQuery {
public:
    // A query with its own connection on the file; none when the file is
    // missing. The statement is prepared when the query is opened or executed.
    static std::unique_ptr<TSqlQuery> Create(const std::string& utf8Path, const std::string& sql);
    // A query on a connection that outlives it.
    TSqlQuery(TSqlConnection& connection, const std::string& sql);
    ~TSqlQuery();
    TSqlQuery(const TSqlQuery&) = delete;
    TSqlQuery& operator=(const TSqlQuery&) = delete;

    // Values of the placeholders in order; a null text binds SQL NULL.
    void AddParam(const std::string& text);
    void AddParam(std::int64_t value);
    void AddNullParam();
    // Finishes the statement first: bound values must outlive it.
    void ClearParams()
    {
        Close();
        params_.clear();
    }

    // Runs a selecting statement and stands on its first row.
    void Open();
    bool IsEmpty() const { return !hasRow_ && atFirst_; }
    bool Eof() const { return !hasRow_; }
    void Next();
    // The column of the current row: text (a null value gives ""), integer, or
    // null test. Throws when the result has no such column.
    std::string FieldText(const std::string& column) const;
    std::int64_t FieldInt(const std::string& column) const;
    bool FieldIsNull(const std::string& column) const;
    bool HasField(const std::string& column) const;
    // Runs a statement without result rows.
    void Execute();
    // The statement is finished; the query can be opened or executed again.
    void Close();

    TSqlConnection& Connection() { return *connection_; }

private:
    TSqlQuery(std::unique_ptr<TSqlConnection> own, const std::string& sql);
    void Prepare();
    void Step();
    int ColumnIndex(const std::string& column) const;

    std::unique_ptr<TSqlConnection> own_;
    TSqlConnection* connection_;
    std::string sql_;
    struct TParam {
        std::optional<std::string> text;
        std::optional<std::int64_t> number;
    };
    std::vector<TParam> params_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<std::string> columns_;
    bool hasRow_ = false;
    bool atFirst_ = true;
};

} // namespace platform
