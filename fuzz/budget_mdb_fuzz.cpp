// libFuzzer target: imports an Access bill of quantities as the budget window
// does. The reader takes a file, so each input is written to one first; the
// library reading it is the one the system ships, not built with the
// sanitizers, so the checks see what it hands back rather than its insides.
#include "fuzz/budget_import_check.h"
#include "platform/budget_table.h"
#include "wordbook/yusuan_dbf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::RecordMessageBoxes();
    SetAccessCodePage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::TScratchFolder folder("pertplan-fuzz-mdb");
    const std::string path = folder.File("bill.mdb");
    fuzzsupport::WriteFile(path, data, size);
    fuzzsupport::CheckImport("Access budget import", [&](TBudgetTree& tree, TBudgetImportHost& host) {
        TYusuanDbf().LoadMdbTree(path, tree, host);
    });
    return 0;
}
