/*
 * Keeps a work name and a material dictionary in SQLite files and carries the user's own rows
 * between each main file and its backup. SetDatabase has to set paths and column names first; GBK
 * paths and values turn into UTF-8 for the disk and SQLite. Adding changes the main file alone,
 * while renaming and deleting also change the backup. A merge brings rows back from the backup,
 * and a copy replaces the backup; a mark file beside the backup forces the next merge and holds
 * off the copy.
 */
#include "wordbook/pert_wordbook.h"

#include "core/record_io.h"
#include "platform/file.h"
#include "platform/programdir.h"
#include "platform/sql_query.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

namespace {

namespace fs = std::filesystem;

constexpr char kWorknameMain[] = "data/WorknameWordbook/PertWordbook.db";
constexpr char kWorknameBackup[] = "data/WorknameWordbook/cusWordbookbf.db";
constexpr char kMaterialMain[] = "data/clkwordbook/clkWordbook.db";
constexpr char kMaterialBackup[] = "data/clkwordbook/cusclkWordbook.db";

std::string DiskPath(const std::string& gbkPath) { return platform::GbkToUtf8(gbkPath); }
bool Exists(const std::string& gbkPath) { return !gbkPath.empty() && FileExists(DiskPath(gbkPath)); }

TWordbookField Columns() { return {"name", "danwei", "custom"}; }

// The letter case that the dictionaries ignore when they match a whole name:
// ASCII letters, as SQLite's NOCASE does; every byte of a multi-byte
// character is above 0x7f and stays.
std::string FoldCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Runs the work inside one write transaction on the connection: all of it is
// stored, or (on an error) none of it.
template <class Work>
void InTransaction(platform::TSqlConnection& db, Work work)
{
    // IMMEDIATE takes the write lock at once, so what the work reads cannot be changed by another
    // connection before its own writes.
    db.Execute("BEGIN IMMEDIATE");
    try {
        work();
        db.Execute("COMMIT");
    } catch (...) {
        try {
            db.Execute("ROLLBACK");
        } catch (const platform::TSqlError&) {
            // The error that came first is the one to pass on.
        }
        throw;
    }
}

// The isdel column reads backwards: 0 marks a removed row, and the code writes 1 for a present
// one.
bool HasPresentCustomRow(platform::TSqlConnection& db, const std::string& table)
{
    platform::TSqlQuery query(db, "SELECT 1 AS found FROM " + table + " WHERE custom = 1 AND isdel <> 0 LIMIT 1");
    query.Open();
    return !query.Eof();
}

} // namespace

void TPertWordbook::SetDatabase(std::string mainPath, std::string table, TWordbookField columns, std::string backupPath)
{
    mainfile = std::move(mainPath);
    tablename = std::move(table);
    fields = std::move(columns);
    backupfile = std::move(backupPath);
}

// Gives null for a missing file, which callers take as nothing to do. Values are bound in
// placeholder order; the caller still has to Open or Execute.
std::unique_ptr<platform::TSqlQuery> TPertWordbook::CreateQuery(const std::string& path, const std::string& sql,
                                                                const std::vector<std::string>& gbkValues)
{
    if (!Exists(path)) return nullptr;
    std::unique_ptr<platform::TSqlQuery> query = platform::TSqlQuery::Create(DiskPath(path), sql);
    if (!query) return nullptr;
    for (const std::string& value : gbkValues) query->AddParam(platform::GbkToUtf8(value));
    return query;
}

std::string TPertWordbook::Table() const { return '"' + tablename + '"'; }
std::string TPertWordbook::Column(const std::string& name) const { return '"' + name + '"'; }

// Hits are appended to result, ordered by how early the text occurs, then the user's own rows
// first, then shorter names. For "wall", "wall tile" (position 1) comes before "brick wall"
// (position 7), even if only the latter is custom.
void TPertWordbook::SearchNames(const std::string& text, std::vector<UnicodeString>& result) const
{
    const std::string n = Column(fields.Name);
    // instr tests containment literally (no pattern characters) and counts characters.
    const std::string sql = "SELECT " + n + " FROM " + Table() + " WHERE instr(" + n + ", ?1) > 0 AND isdel <> 0" +
                            " ORDER BY instr(" + n + ", ?1), " + Column(fields.Third) + " DESC, length(" + n +
                            "), rowid";
    std::unique_ptr<platform::TSqlQuery> query = CreateQuery(mainfile, sql, {text});
    if (!query) return;
    for (query->Open(); !query->Eof(); query->Next())
        result.push_back(platform::Utf8ToUtf16(query->FieldText(fields.Name)));
}

UnicodeString TPertWordbook::LookupUnit(const UnicodeString& name) const
{
    std::unique_ptr<platform::TSqlQuery> query =
        CreateQuery(mainfile, "SELECT danwei FROM " + Table() + " WHERE name = ? ORDER BY rowid LIMIT 1",
                    {ConvertToStdString(name)});
    if (!query) return {};
    query->Open();
    if (query->Eof()) return {};
    return platform::Utf8ToUtf16(query->FieldText("danwei"));
}

// Each name once, in the order the names first came into the table.
std::vector<UnicodeString> TPertWordbook::ListNames(int custom) const
{
    const std::string n = Column(fields.Name);
    std::unique_ptr<platform::TSqlQuery> query =
        CreateQuery(mainfile, "SELECT " + n + " FROM " + Table() + " WHERE custom = " + std::to_string(custom) +
                                  " AND isdel <> 0 GROUP BY " + n + " ORDER BY min(rowid)");
    std::vector<UnicodeString> names;
    if (!query) return names;
    for (query->Open(); !query->Eof(); query->Next())
        names.push_back(platform::Utf8ToUtf16(query->FieldText(fields.Name)));
    return names;
}

std::vector<UnicodeString> TPertWordbook::GetCustomNames() const { return ListNames(1); }
std::vector<UnicodeString> TPertWordbook::GetStandardNames() const { return ListNames(0); }
void TPertWordbook::SaveDefaults(const std::vector<UnicodeString>&) const {}

// The new name fills the first placeholder, the old one the second. The backup is renamed too, or
// a later merge would bring the old name back; without a main file neither is touched.
void TPertWordbook::RenameCustomName(const std::string& oldName, const std::string& newName) const
{
    const std::string sql = "UPDATE " + Table() + " SET name = ? WHERE custom = 1 AND name = ? AND isdel <> 0";
    std::unique_ptr<platform::TSqlQuery> main = CreateQuery(mainfile, sql, {newName, oldName});
    if (!main) return;
    main->Execute();
    main.reset();
    if (std::unique_ptr<platform::TSqlQuery> backup = CreateQuery(backupfile, sql, {newName, oldName}))
        backup->Execute();
}

// Marked in both files, because a merge turns a name still present in the backup into a present
// row of the main file again.
void TPertWordbook::DeleteCustomName(const std::string& name) const
{
    MarkNameDeleted(mainfile, name, 1);
    MarkNameDeleted(backupfile, name, 1);
}

// The row stays in the table with isdel 0, so a merge can still find it by name and reuse it.
void TPertWordbook::MarkNameDeleted(const std::string& path, const std::string& name, int custom) const
{
    std::unique_ptr<platform::TSqlQuery> query =
        CreateQuery(path, "UPDATE " + Table() + " SET isdel = 0 WHERE custom = ? AND name = ?", {});
    if (!query) return;
    query->AddParam(std::int64_t{custom});
    query->AddParam(platform::GbkToUtf8(name));
    query->Execute();
}

// Each entry ends in one of three ways. With a present row "Paint", "kg", adding "paint", "kg"
// changes nothing; "paint", "t" rewrites that row with the new spelling and unit and makes it
// custom, even if it was standard; a name not found is appended.
void TPertWordbook::AddCustomNames(const std::vector<TWordbookField>& entries) const
{
    if (entries.empty()) return;
    const std::string n = Column(fields.Name);
    const std::string u = Column(fields.Unit);
    // The factory opens the main file; the statements of the add share its connection.
    std::unique_ptr<platform::TSqlQuery> find =
        CreateQuery(mainfile, "SELECT rowid AS id, " + u + " AS unit FROM " + Table() + " WHERE isdel = 1 AND " + n +
                                  " = ? COLLATE NOCASE ORDER BY rowid LIMIT 1");
    if (!find) return;
    platform::TSqlConnection& db = find->Connection();
    InTransaction(db, [&] {
        for (const TWordbookField& entry : entries) {
            const std::string name = platform::GbkToUtf8(entry.Name);
            const std::string unit = platform::GbkToUtf8(entry.Unit);
            platform::TSqlQuery& lookup = *find;
            // One query serves all entries, so the last name must go before the next is bound. It
            // shares the connection of the inserts and so also finds rows added earlier in this
            // call.
            lookup.ClearParams();
            lookup.AddParam(name);
            lookup.Open();
            if (lookup.Eof()) {
                platform::TSqlQuery append(db, "INSERT INTO " + Table() + " (" + n + ", " + u +
                                                   ", custom, isdel) VALUES (?, ?, 1, 1)");
                append.AddParam(name);
                append.AddParam(unit);
                append.Execute();
                continue;
            }
            if (lookup.FieldText("unit") == unit) continue;
            const std::int64_t id = lookup.FieldInt("id");
            lookup.Close();
            platform::TSqlQuery edit(db, "UPDATE " + Table() + " SET " + n + " = ?, " + u +
                                             " = ?, custom = 1, isdel = 1 WHERE rowid = ?");
            edit.AddParam(name);
            edit.AddParam(unit);
            edit.AddParam(id);
            edit.Execute();
        }
        find->Close();
    });
}

bool TPertWordbook::HasCustomRows() const
{
    std::unique_ptr<platform::TSqlQuery> query =
        CreateQuery(mainfile, "SELECT * FROM " + Table() + " WHERE custom = 1 AND isdel <> 0 LIMIT 1");
    if (!query) return false;
    query->Open();
    return !query->Eof();
}

// DISTINCT drops only rows equal in every column. A name with two units still comes twice, and the
// later row wins in the merge unless the main row is the user's own.
std::unique_ptr<platform::TSqlQuery> TPertWordbook::QueryBackupCustomRows() const
{
    return CreateQuery(backupfile, "SELECT DISTINCT * FROM " + Table() + " WHERE custom = 1 AND isdel <> 0");
}

std::unique_ptr<platform::TSqlQuery> TPertWordbook::QueryAllRows() const
{
    return CreateQuery(mainfile, "SELECT rowid AS id, * FROM " + Table() + " ORDER BY rowid");
}

// Already a disk path in UTF-8, unlike the GBK member paths, so it must not go through DiskPath or
// Exists again.
std::string TPertWordbook::UnmergedMarkPath() const
{
    return backupfile.empty() ? std::string() : DiskPath(backupfile) + ".unmerged";
}

bool TPertWordbook::IsMergeUnfinished() const
{
    const std::string mark = UnmergedMarkPath();
    return !mark.empty() && FileExists(mark);
}

// The existence of the file is the whole message; it stays empty. Without a backup there is
// nothing to merge later, so no mark is made.
void TPertWordbook::MarkMergeUnfinished() const
{
    if (!Exists(backupfile)) return;
    std::FILE* mark = std::fopen(UnmergedMarkPath().c_str(), "wb");
    if (mark) std::fclose(mark);
}

// The mark is read before the merge and removed only after one that threw nothing. A failure sets
// it, so that the next merge runs even if the user has added names by then.
void TPertWordbook::MergeCustomFromBackup() const
{
    const bool unfinished = IsMergeUnfinished();
    try {
        MergeBackupRows(unfinished);
    } catch (...) {
        MarkMergeUnfinished();
        throw;
    }
    if (unfinished) std::remove(UnmergedMarkPath().c_str());
}

void TPertWordbook::MergeBackupRows(bool unfinished) const
{
    // A main file with present custom rows normally needs no merge; after an unfinished one those
    // rows may be newer additions, so they do not stop it.
    if (!Exists(backupfile) || (!unfinished && HasCustomRows())) return;
    std::unique_ptr<platform::TSqlQuery> backup = QueryBackupCustomRows();
    if (!backup) return;
    backup->Open();
    if (backup->Eof()) return;
    std::unique_ptr<platform::TSqlQuery> main = QueryAllRows();
    if (!main) return;
    const std::string& nameField = fields.Name;
    const std::string unitField = fields.Unit;
    // A backup without the unit column still gives its names; the unit of a matching main row then
    // stays as it is.
    const bool withUnit = backup->HasField(unitField);
    const std::string n = Column(nameField);
    const std::string u = Column(unitField);
    platform::TSqlConnection& db = main->Connection();
    InTransaction(db, [&] {
        // A user's name typed while the merge waited would make the merge wrong: look again.
        if (!unfinished && HasPresentCustomRow(db, Table())) return;
        // The first row of each name, whatever its letter case, deleted rows
        // included; whether it was a present name of the user's before the merge.
        struct TFirstRow {
            std::int64_t id;
            bool own;
        };
        std::unordered_map<std::string, TFirstRow> firstRow;
        // emplace keeps the first row for a key: with "PVC" in row 3 and "pvc" in row 8, the entry
        // "pvc" holds row 3. Rows with a null name are left out.
        for (main->Open(); !main->Eof(); main->Next())
            if (!main->FieldIsNull(nameField))
                firstRow.emplace(
                    FoldCase(main->FieldText(nameField)),
                    TFirstRow{main->FieldInt("id"), main->FieldInt("custom") == 1 && main->FieldInt("isdel") != 0});
        main->Close();
        for (; !backup->Eof(); backup->Next()) {
            const std::string name = backup->FieldText(nameField);
            const auto found = firstRow.find(FoldCase(name));
            if (found == firstRow.end()) {
                platform::TSqlQuery add(
                    db, withUnit
                            ? "INSERT INTO " + Table() + " (" + n + ", " + u + ", custom, isdel) VALUES (?, ?, 1, 1)"
                            : "INSERT INTO " + Table() + " (" + n + ", custom, isdel) VALUES (?, 1, 1)");
                add.AddParam(name);
                if (withUnit) add.AddParam(backup->FieldText(unitField));
                add.Execute();
                // Remembered as not the user's own, so that a later backup row of the same name
                // updates this row instead of adding a second: "Paint" then "paint" leave one row
                // spelt "paint".
                firstRow.emplace(FoldCase(name), TFirstRow{db.LastInsertRowid(), false});
                continue;
            }
            // What the user typed since the backup was made is newer than the backup.
            if (found->second.own) continue;
            // The row found is a standard or a removed one, or was added by this merge; it becomes
            // a present custom row with the backup's spelling.
            platform::TSqlQuery edit(db, "UPDATE " + Table() + " SET " + n + " = ?, " +
                                             (withUnit ? u + " = ?, " : std::string()) +
                                             "custom = 1, isdel = 1 WHERE rowid = ?");
            edit.AddParam(name);
            if (withUnit) edit.AddParam(backup->FieldText(unitField));
            edit.AddParam(found->second.id);
            edit.Execute();
        }
    });
}

// Returns true also when there was nothing to copy or the copy was held off. The copy is built and
// checked under another name, so a failure while copying leaves the old backup in place.
bool TPertWordbook::CopyToBackup() const
{
    // Without a main database the old backup is all that is left of the user's
    // names; after a merge that did not finish it holds names the main lacks.
    if (!Exists(mainfile) || backupfile.empty() || IsMergeUnfinished()) return true;
    const std::string target = DiskPath(backupfile);
    const std::string part = target + ".part";
    try {
        std::unique_ptr<platform::TSqlConnection> db = platform::TSqlConnection::Open(DiskPath(mainfile));
        if (!db) return false;
        std::remove(part.c_str());
        db->BackupTo(part);
        db.reset();
        // The copy takes pages as they are: a damaged main database must not
        // take the place of a sound backup.
        if (platform::TSqlConnection::CheckFile(part, tablename)) {
            // A log left beside the old backup by an abnormal end would be read
            // as the new file's: it goes with the file it belongs to.
            std::error_code error;
            fs::remove(target + "-wal", error);
            fs::remove(target + "-shm", error);
            // Each call sets error anew, so the test below judges the rename alone; a log file
            // that was not there does no harm.
            fs::rename(part, target, error);
            if (!error) return true;
        }
    } catch (const platform::TSqlError&) {
        // The old backup stays as it was.
    }
    std::remove(part.c_str());
    return false;
}

namespace {

// The folder is put straight before the file names, so WritableDir has to end with a separator.
// GBK is the form in which the wordbook keeps its paths.
void SetWordbook(TPertWordbook* book, const char* mainName, const char* table, const char* backupName)
{
    const std::string folder = platform::Utf8ToGbk(platform::WritableDir());
    book->SetDatabase(folder + mainName, table, Columns(), folder + backupName);
}

} // namespace

void SetWorknameWordbook(TPertWordbook* book) { SetWordbook(book, kWorknameMain, "workname", kWorknameBackup); }
void SetMaterialWordbook(TPertWordbook* book) { SetWordbook(book, kMaterialMain, "cltable", kMaterialBackup); }

void InstallWordbooksForUser() { CopyShippedWordbooks(platform::ProgramDir(), platform::WritableDir()); }

void CopyShippedWordbooks(const std::string& programDir, const std::string& userDir)
{
    const fs::path from = programDir;
    const fs::path to = userDir;
    std::error_code error;
    // When both folders are the same, the shipped files already are the user's. An error here
    // counts as different folders, and the loop goes on.
    if (fs::equivalent(from, to, error)) return;
    for (const char* name : {kWorknameMain, kMaterialMain}) {
        error.clear();
        // A dictionary the user already has is kept, since it may hold added names.
        if (fs::exists(to / name, error) || !fs::exists(from / name, error)) continue;
        fs::create_directories((to / name).parent_path(), error);
        // A half-written copy must never pass for the dictionary.
        const fs::path part = (to / name).string() + ".part";
        // The rename follows only a complete copy; overwrite_existing lets a part file left by an
        // earlier run be replaced.
        if (fs::copy_file(from / name, part, fs::copy_options::overwrite_existing, error))
            fs::rename(part, to / name, error);
        if (error) fs::remove(part, error);
    }
}

// A failure with the work names ends the call. That merge sets its own mark, so only the
// materials' is set here.
void SyncCustomWordbooks()
{
    TPertWordbook worknames;
    SetWorknameWordbook(&worknames);
    TPertWordbook materials;
    SetMaterialWordbook(&materials);
    try {
        worknames.MergeCustomFromBackup();
    } catch (...) {
        // The material merge is not reached: its backup may hold names too.
        materials.MarkMergeUnfinished();
        throw;
    }
    materials.MergeCustomFromBackup();
}

void BackupWordbooks()
{
    TPertWordbook worknames;
    SetWorknameWordbook(&worknames);
    worknames.CopyToBackup();
    TPertWordbook materials;
    SetMaterialWordbook(&materials);
    materials.CopyToBackup();
}

// Blank names are not added, nor is an empty one, for which all_of is true. The entry is also
// dropped when both numbers are nonzero: with onlyInAutoMode 1 it is added in mode 0 but not in
// mode 2.
void AddWorkNameToWordbook(const TWordbookField& entry, int onlyInAutoMode, std::int32_t addMode)
{
    const UnicodeString name = ConvertToUnicodeString(entry.Name);
    const auto blank = [](char16_t c) { return c <= u' '; };
    if (std::all_of(name.begin(), name.end(), blank)) return;
    if (addMode != 0 && onlyInAutoMode != 0) return;
    TPertWordbook book;
    SetWorknameWordbook(&book);
    book.AddCustomNames({entry});
}

void AddMaterialToWordbook(const std::vector<TWordbookField>& entries)
{
    TPertWordbook book;
    SetMaterialWordbook(&book);
    book.AddCustomNames(entries);
}

// The wordbook answers in UTF-16 and this interface in byte strings, hence the conversion both
// ways; an unknown name gives an empty string.
std::string TDatabaseWordbook::LookupUnit(const std::string& name) const
{
    return ConvertToStdString(book_.LookupUnit(ConvertToUnicodeString(name)));
}

void TDatabaseWordbook::GetCustomNames(std::vector<std::string>& names) const
{
    for (const UnicodeString& n : book_.GetCustomNames()) names.push_back(ConvertToStdString(n));
}

void TDatabaseWordbook::GetStandardNames(std::vector<std::string>& names) const
{
    for (const UnicodeString& n : book_.GetStandardNames()) names.push_back(ConvertToStdString(n));
}

void TDatabaseWordbook::RenameCustomName(const std::string& oldName, const std::string& newName)
{
    book_.RenameCustomName(oldName, newName);
}

void TDatabaseWordbook::DeleteCustomName(const std::string& name) { book_.DeleteCustomName(name); }

void TDatabaseWordbook::SaveDefaults(const std::vector<std::string>& names)
{
    std::vector<UnicodeString> texts;
    for (const std::string& n : names) texts.push_back(ConvertToUnicodeString(n));
    book_.SaveDefaults(texts);
}

void TDatabaseWordbook::AddEntries(const std::vector<TWordbookField>& entries) { book_.AddCustomNames(entries); }
