// libFuzzer target: the dictionaries' operations on a damaged database file,
// first as the main database (with an intact backup beside it), then as the
// backup of an intact main database whose user's names are gone, as the
// start-up merge finds it. Each operation either answers or refuses with
// platform::TSqlError (any other exception stops the run as a finding), and
// none leaves a descriptor open. The input is tried as either dictionary,
// since its table may be either one's.
#include "fuzz/fuzz_support.h"
#include "platform/sql_query.h"
#include "wordbook/pert_wordbook.h"
#include "wordbook/wordbook_seed.h"

#include <functional>

namespace {

constexpr const char* kTarget = "dictionary open";
constexpr const char* kTables[] = {"workname", "cltable"};

const fuzzsupport::TScratchFolder& Folder()
{
    static const fuzzsupport::TScratchFolder folder("pertplan-fuzz-wordbook");
    return folder;
}

// An intact database of the table: a built-in name, and with the flag a
// name the user added.
std::string Intact(const std::string& table, bool withOwnName)
{
    const std::string path = Folder().File(table + (withOwnName ? "-own.db" : "-plain.db"));
    std::vector<TWordbookSeedRow> rows = {{"混凝土", std::string("m3"), 0, 1}};
    if (withOwnName) rows.push_back({"自己的名称", std::string("t"), 1, 1});
    CreateWordbookDatabase(path, table, rows);
    return path;
}

// The file with no journal, log or shared-memory file of an earlier input
// beside it, which SQLite would read as this one's.
void Place(const std::string& path)
{
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm", ".part"})
        std::filesystem::remove(path + suffix, ignored);
}

void Tolerate(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const platform::TSqlError&) {
        // The refusal a damaged file may give.
    }
}

void RunOperations(const TPertWordbook& book)
{
    const std::string name = platform::Utf8ToGbk("混凝土");
    Tolerate([&] {
        std::vector<UnicodeString> found;
        book.SearchNames(name, found);
    });
    Tolerate([&] { book.LookupUnit(u"混凝土"); });
    Tolerate([&] { book.GetCustomNames(); });
    Tolerate([&] { book.GetStandardNames(); });
    Tolerate([&] { book.HasCustomRows(); });
    Tolerate([&] { book.MergeCustomFromBackup(); });
    Tolerate([&] { book.AddCustomNames({{name, "m3", ""}}); });
    Tolerate([&] { book.RenameCustomName(name, "x"); });
    Tolerate([&] { book.DeleteCustomName("x"); });
    book.CopyToBackup();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::RecordMessageBoxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::string> intactOwn = {Intact(kTables[0], true), Intact(kTables[1], true)};
    static const std::vector<std::string> intactPlain = {Intact(kTables[0], false), Intact(kTables[1], false)};
    const std::string damaged = Folder().File("damaged.db");
    const std::string other = Folder().File("other.db");
    for (std::size_t i = 0; i < 2; ++i) {
        for (bool damagedIsMain : {true, false}) {
            fuzzsupport::CheckNoDescriptorLeft(kTarget, [&] {
                Place(damaged);
                Place(other);
                fuzzsupport::WriteFile(damaged, data, size);
                std::filesystem::copy_file(damagedIsMain ? intactOwn[i] : intactPlain[i], other);
                TPertWordbook book;
                book.SetDatabase(damagedIsMain ? damaged : other, kTables[i], {"name", "danwei", "custom"},
                                 damagedIsMain ? other : damaged);
                RunOperations(book);
            });
        }
    }
    fuzzsupport::TakeMessages();
    return 0;
}
