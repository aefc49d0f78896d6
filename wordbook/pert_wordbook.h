// The work-name and material dictionaries: one table of names with their
// units, kept in a main database beside the program and copied into a backup
// database at every normal end, from which the user's own names come back when
// an update replaces the main database.
//
// A descriptor names where one dictionary lives; every operation opens the
// file it needs for that operation alone. A missing file is a normal state:
// the operation then does nothing and gives its empty result. Errors of an
// existing file (locked past the wait, damaged, lacking the table) are thrown
// as platform::TSqlError. Names and units are GBK here and UTF-8 in the files.
#pragma once

#include "platform/types.h"
#include "wordbook/wordbook_access.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class TSqlQuery;
}

class TPertWordbook {
public:
    TPertWordbook() = default;

    // Paths are GBK; the table and column names come from the set-up functions only.
    void SetDatabase(std::string mainPath, std::string table, TWordbookField columns, std::string backupPath);

    // A query on the file at the path (mainfile or backupfile) with the values
    // bound in order; none when no such file exists. Not opened.
    static std::unique_ptr<platform::TSqlQuery> CreateQuery(const std::string& path, const std::string& sql,
                                                            const std::vector<std::string>& gbkValues = {});

    // Appends the present names that contain the text, literally: those
    // holding it earliest first, then the user's own before the built-in
    // ones, then the shorter first, then in table order.
    void SearchNames(const std::string& text, std::vector<UnicodeString>& result) const;
    // The unit of the first row of exactly that name, deleted or not; "" when none.
    UnicodeString LookupUnit(const UnicodeString& name) const;

    // The distinct present names the user added, or that were shipped.
    std::vector<UnicodeString> GetCustomNames() const;
    std::vector<UnicodeString> GetStandardNames() const;
    // The shipped names are not edited by the program: nothing is stored.
    void SaveDefaults(const std::vector<UnicodeString>& names) const;
    // Renames the present user-added rows of the name, in the main and then
    // the backup database (the backup only when the main one exists).
    void RenameCustomName(const std::string& oldName, const std::string& newName) const;
    // Marks the user-added rows of the name deleted in both databases.
    void DeleteCustomName(const std::string& name) const;
    void MarkNameDeleted(const std::string& path, const std::string& name, int custom) const;
    // Each entry (name, unit) updates the first present row of that name,
    // whatever its letter case, when its unit differs, or is appended as a
    // user-added row. Main database only, in one transaction.
    void AddCustomNames(const std::vector<TWordbookField>& entries) const;

    bool HasCustomRows() const;
    std::unique_ptr<platform::TSqlQuery> QueryBackupCustomRows() const;
    std::unique_ptr<platform::TSqlQuery> QueryAllRows() const;
    // When the main database holds no present user-added name, brings those of
    // the backup back into it, in one transaction.
    //
    // A merge that fails (a damaged backup, a main database that cannot be
    // written) leaves a mark beside the backup until a merge finishes: the
    // backup then holds names the main database lacks. While the mark is
    // there the exit copy keeps the backup, and the merge runs even into a
    // main database that holds names of the user's (typed since), leaving
    // those rows as they are.
    void MergeCustomFromBackup() const;
    // Leaves the mark of a merge that did not finish (nothing without a backup).
    void MarkMergeUnfinished() const;
    bool IsMergeUnfinished() const;
    // Replaces the backup by a consistent copy of the main database, once the
    // copy has been checked whole and its table reads. The old backup stays
    // when there is no main database, the copy fails or is damaged, or a
    // merge of the backup did not finish. False when a copy was due and failed.
    bool CopyToBackup() const;

    std::string mainfile;
    std::string backupfile;
    std::string tablename;
    TWordbookField fields;

private:
    std::string Table() const;
    std::string Column(const std::string& name) const;
    std::string UnmergedMarkPath() const;
    void MergeBackupRows(bool unfinished) const;
    std::vector<UnicodeString> ListNames(int custom) const;
};

// The descriptors of the two dictionaries, under the folder of the program's files.
void SetWorknameWordbook(TPertWordbook* book);
void SetMaterialWordbook(TPertWordbook* book);

// Where the program's folder cannot be written, the shipped main databases are
// copied once into the per-user folder, which the descriptors name.
void InstallWordbooksForUser();
// The copy itself between two folders (UTF-8): a main database the user folder
// lacks is copied from the program's folder; one it holds is kept.
void CopyShippedWordbooks(const std::string& programDir, const std::string& userDir);
// The start-up merge of both dictionaries (work names, then materials).
void SyncCustomWordbooks();
// The exit copy of both dictionaries.
void BackupWordbooks();

// Adds a work name (not blank) with its unit. With onlyInAutoMode 1 it is
// added only when addMode (the stored add mode) is 0, automatic.
void AddWorkNameToWordbook(const TWordbookField& entry, int onlyInAutoMode, std::int32_t addMode);
// Adds materials with their units.
void AddMaterialToWordbook(const std::vector<TWordbookField>& entries);

// A dictionary on its database files for the dialogs that take one.
class TDatabaseWordbook : public TWordbookAccess {
public:
    explicit TDatabaseWordbook(const TPertWordbook& book) : book_(book) {}
    std::string LookupUnit(const std::string& name) const override;
    void GetCustomNames(std::vector<std::string>& names) const override;
    void GetStandardNames(std::vector<std::string>& names) const override;
    void RenameCustomName(const std::string& oldName, const std::string& newName) override;
    void DeleteCustomName(const std::string& name) override;
    void SaveDefaults(const std::vector<std::string>& names) override;
    void AddEntries(const std::vector<TWordbookField>& entries) override;
    const TPertWordbook& Book() const { return book_; }

private:
    TPertWordbook book_;
};
