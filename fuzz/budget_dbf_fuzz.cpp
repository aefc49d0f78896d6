// libFuzzer target: imports a dBase bill of quantities as the budget window
// does (the table read whole, then the tree built from it), checking the
// import's promise (fuzz/budget_import_check.h).
#include "fuzz/budget_import_check.h"
#include "wordbook/yusuan_dbf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::RecordMessageBoxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::TScratchFolder folder("pertplan-fuzz-dbf");
    const std::string path = folder.File("bill.dbf");
    fuzzsupport::WriteFile(path, data, size);
    fuzzsupport::CheckImport("dBase budget import", [&](TBudgetTree& tree, TBudgetImportHost& host) {
        TYusuanDbf importer;
        importer.FileName = platform::Utf8ToGbk(path);
        const std::unique_ptr<TBudgetTable> table = importer.OpenDbfTable();
        importer.LoadDbfTree(table.get(), tree, host);
    });
    return 0;
}
