#include "wordbook/yusuan_dbf.h"

#include "core/messages.h"
#include "platform/file.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "resources/resource_use.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

TYusuanDbf YusuanDbf;

namespace {

constexpr char kDefaultTableName[] = "sjms-wljh.dbf";
constexpr char kTableCopyName[] = "wljhtmp.dbf";

void ReportUnreadable() { MessageBox(msg::CannotReadDatabase, msg::CaptionHint, MB_OK | MB_ICONWARNING); }
void ReportDone() { MessageBox(msg::BudgetReadDone, msg::CaptionHint, MB_OK | MB_ICONWARNING); }

std::string FolderOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The level of a row by its kind text: the value of a text of digits only,
// -1 for any other text (a resource row), digits beyond the 32-bit range
// included.
std::int32_t LevelOf(const std::string& kind)
{
    if (kind.empty()) return -1;
    std::int64_t value = 0;
    for (char c : kind) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return -1;
    }
    return static_cast<std::int32_t>(value);
}

// The resource types in GBK, made once: every resource row gets one.
const std::string& ResourceType(int kind)
{
    static const std::string types[3] = {platform::Utf8ToGbk("人力资源"), platform::Utf8ToGbk("材料资源"),
                                         platform::Utf8ToGbk("机具资源")};
    return types[kind];
}

// The type of a kind letter "A", "B" or "C", or none.
const std::string* ResourceTypeOfLetter(std::string_view letter)
{
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'C') return nullptr;
    return &ResourceType(letter[0] - 'A');
}

// The type of a kind code 1, 2 or 3, or none.
const std::string* ResourceTypeOfCode(std::int32_t code)
{
    if (code < 1 || code > 3) return nullptr;
    return &ResourceType(code - 1);
}

// ---- dBase rows ----

struct TDbfColumns {
    int kind, number, name, unit, price, amount;
};

struct TDbfReader {
    const TBudgetTable& table;
    TDbfColumns col;

    const std::string& Text(std::size_t row, int column) const { return table.Cell(row, column).text; }
    double Number(std::size_t row, int column) const { return table.Cell(row, column).number; }

    void ReadResourceRecord(Trecsource& use, std::size_t row) const
    {
        use.Number = Text(row, col.number);
        use.NameSpec = InvertStringBytes(Text(row, col.name));
        use.Unit = Text(row, col.unit);
        use.UnitPrice = static_cast<float>(Number(row, col.price));
        use.TotalAmount = Number(row, col.amount);
        if (const std::string* type = ResourceTypeOfLetter(Text(row, col.kind))) use.Category = *type;
    }

    // The resource rows after the row, up to the next row of a level.
    std::vector<Trecsource> ReadResourceRows(std::size_t row) const
    {
        std::vector<Trecsource> uses;
        for (std::size_t r = row + 1; r < table.RecordCount() && LevelOf(Text(r, col.kind)) < 0; ++r) {
            Trecsource use;
            ReadResourceRecord(use, r);
            uses.push_back(use);
        }
        return uses;
    }

    std::unique_ptr<Tworkdata> ReadWorkRecord(std::size_t row) const
    {
        auto data = std::make_unique<Tworkdata>();
        data->budgetCategory = Text(row, col.kind);
        data->SetName(InvertStringBytes(Text(row, col.name)));
        data->quantity = Number(row, col.amount);
        data->quantityUnit = Text(row, col.unit);
        data->resourceUses = ReadResourceRows(row);
        return data;
    }
};

// ---- Access tables ----

// A column the import needs and the table lacks: the import stops.
struct TMissingColumn {};
// A bill whose codes would give a tree no bill of quantities has (too large
// or too deep): the import stops.
struct TTreeTooLarge {};

int NeedColumn(const TBudgetTable& table, const std::string& name)
{
    const int column = table.Column(name);
    if (column < 0) throw TMissingColumn();
    return column;
}

// The uses of the second list added into the first: a use whose number the
// first list held before this merge adds its amount to the first use of that
// number; any other is appended. The index knows the numbers of the list and
// the first place of each.
class TMergedUses {
public:
    void Merge(const std::vector<Trecsource>& added)
    {
        const std::size_t before = uses_.size();
        for (const Trecsource& use : added) {
            const auto found = first_.find(use.Number);
            if (found != first_.end()) uses_[found->second].TotalAmount += use.TotalAmount;
            else uses_.push_back(use);
        }
        for (std::size_t i = before; i < uses_.size(); ++i) first_.emplace(uses_[i].Number, i);
    }
    bool empty() const { return uses_.empty(); }
    std::vector<Trecsource>& Uses() { return uses_; }

private:
    std::vector<Trecsource> uses_;
    std::unordered_map<std::string, std::size_t> first_;
};

class TMdbReader {
public:
    TMdbReader(const TBudgetTable& bill, const TBudgetTable& consumption, const TBudgetTable& price)
        : bill_(bill), consumption_(consumption), price_(price)
    {
        billFid_ = NeedColumn(bill, "FID");
        billDm_ = NeedColumn(bill, "DM");
        billName_ = NeedColumn(bill, "XMM");
        billUnit_ = NeedColumn(bill, "DW");
        billAmount_ = NeedColumn(bill, "SL");
    }

    // The bill records in the order of their parent code (the table's own
    // order among equal codes), as the table opened on that index gives them.
    std::vector<std::size_t> RecordsByParent() const
    {
        std::vector<std::size_t> order(bill_.RecordCount());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return bill_.Integer(a, billFid_) < bill_.Integer(b, billFid_);
        });
        return order;
    }

    void IndexRecords(const std::vector<std::size_t>& order)
    {
        for (std::size_t r : order) children_[bill_.Integer(r, billFid_)].push_back(r);
        const int dm = consumption_.Column("DM");
        if (dm >= 0)
            for (std::size_t r = 0; r < consumption_.RecordCount(); ++r)
                usesOf_[consumption_.Integer(r, dm)].push_back(r);
    }

    std::int32_t ParentCode(std::size_t record) const { return bill_.Integer(record, billFid_); }
    std::int32_t Code(std::size_t record) const { return bill_.Integer(record, billDm_); }

    const std::vector<std::size_t>& Children(std::int32_t code) const
    {
        static const std::vector<std::size_t> none;
        const auto found = children_.find(code);
        return found == children_.end() ? none : found->second;
    }

    std::unique_ptr<Tworkdata> ReadWorkRecord(std::size_t record)
    {
        auto data = std::make_unique<Tworkdata>();
        data->budgetCategory = std::to_string(ParentCode(record));
        data->SetName(bill_.Cell(record, billName_).text);
        data->quantity = bill_.Cell(record, billAmount_).number;
        data->quantityUnit = bill_.Cell(record, billUnit_).text;
        data->resourceUses = ReadResourceUses(Code(record));
        return data;
    }

private:
    std::vector<Trecsource> ReadResourceUses(std::int32_t code)
    {
        std::vector<Trecsource> uses;
        if (consumption_.RecordCount() == 0) return uses;
        if (consumption_.Column("DM") < 0) throw TMissingColumn();
        const auto found = usesOf_.find(code);
        if (found == usesOf_.end()) return uses;
        const int clh = NeedColumn(consumption_, "CLH");
        const int total = NeedColumn(consumption_, "HJXHL");
        const int kind = consumption_.Column("GLJZC");
        for (std::size_t row : found->second) {
            Trecsource use;
            ReadPriceRecord(use, consumption_.Cell(row, clh).text);
            use.TotalAmount = consumption_.Cell(row, total).number;
            if (kind >= 0)
                if (const std::string* type = ResourceTypeOfCode(consumption_.Integer(row, kind))) use.Category = *type;
            uses.push_back(use);
        }
        return uses;
    }

    // The first price record, in table order, whose code begins with the code.
    void ReadPriceRecord(Trecsource& use, const std::string& code)
    {
        const int clh = NeedColumn(price_, "CLH");
        const long record = FindPrice(clh, code);
        if (record < 0) return;
        const auto r = static_cast<std::size_t>(record);
        use.Number = price_.Cell(r, clh).text;
        use.NameSpec = price_.Cell(r, NeedColumn(price_, "CLM")).text;
        use.Unit = price_.Cell(r, NeedColumn(price_, "DW")).text;
        use.UnitPrice = static_cast<float>(price_.Cell(r, NeedColumn(price_, "DJ")).number);
        const int kind = price_.Column("GLJZC");
        if (kind >= 0)
            if (const std::string* type = ResourceTypeOfLetter(price_.Cell(r, kind).text)) use.Category = *type;
    }

    long FindPrice(int clh, const std::string& code)
    {
        const auto cached = priceOf_.find(code);
        if (cached != priceOf_.end()) return cached->second;
        if (sortedPrices_.empty() && price_.RecordCount() > 0) {
            sortedPrices_.reserve(price_.RecordCount());
            for (std::size_t r = 0; r < price_.RecordCount(); ++r)
                sortedPrices_.emplace_back(price_.Cell(r, clh).text, r);
            std::sort(sortedPrices_.begin(), sortedPrices_.end());
        }
        // The codes that begin with the code lie together in sorted order;
        // of them the one that comes first in the table is found.
        long best = -1;
        auto it = std::lower_bound(sortedPrices_.begin(), sortedPrices_.end(), std::make_pair(code, std::size_t{0}));
        for (; it != sortedPrices_.end() && it->first.compare(0, code.size(), code) == 0; ++it)
            if (best < 0 || it->second < static_cast<std::size_t>(best)) best = static_cast<long>(it->second);
        priceOf_.emplace(code, best);
        return best;
    }

    const TBudgetTable& bill_;
    const TBudgetTable& consumption_;
    const TBudgetTable& price_;
    int billFid_, billDm_, billName_, billUnit_, billAmount_;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> children_;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> usesOf_;
    std::vector<std::pair<std::string, std::size_t>> sortedPrices_;
    std::unordered_map<std::string, long> priceOf_;
};

// Ends the progress at every end of an import.
class TProgressGuard {
public:
    TProgressGuard(TBudgetImportHost& host, std::size_t maximum) : host_(host)
    {
        host_.StartProgress(static_cast<int>(std::min<std::size_t>(maximum, std::numeric_limits<int>::max())));
    }
    ~TProgressGuard() { host_.EndProgress(); }

private:
    TBudgetImportHost& host_;
};

} // namespace

std::string InvertStringBytes(const std::string& text)
{
    std::string inverted;
    inverted.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(~static_cast<unsigned char>(c));
        if (b == 0) break;
        inverted.push_back(static_cast<char>(b));
    }
    return inverted;
}

// ---- dBase ----

bool TYusuanDbf::HasDefaultFileName() const { return FileNameOf(FileName) == kDefaultTableName; }

std::unique_ptr<TBudgetTable> TYusuanDbf::OpenDbfTable() const
{
    const std::string path = platform::GbkToUtf8(FileName);
    if (path.empty() || !FileExists(path)) return nullptr;
    std::string readPath = path;
    if (HasDefaultFileName()) {
        // The table is read from a copy beside it, left there; a copy that
        // cannot be made leaves the original to be read, never an older copy.
        const std::string copy = FolderOf(path) + kTableCopyName;
        if (CopyFile(path, copy, false)) readPath = copy;
    }
    auto table = std::make_unique<TBudgetTable>();
    if (!ReadDbaseTable(readPath, *table)) {
        ReportUnreadable();
        return nullptr;
    }
    return table;
}

std::int32_t TYusuanDbf::GetNodeLevel(const TBudgetTree& tree, int node)
{
    const Tworkdata* data = tree.Data(node);
    return data ? std::max(LevelOf(data->budgetCategory), 0) : 0;
}

bool TYusuanDbf::LoadDbfTree(const TBudgetTable* table, TBudgetTree& tree, TBudgetImportHost& host) const
{
    if (!table) return false;
    TDbfColumns col{};
    int* slots[] = {&col.kind, &col.number, &col.name, &col.unit, &col.price, &col.amount};
    const char* names[] = {"类别", "编号", "名称", "单位", "单价", "数量"};
    for (int i = 0; i < 6; ++i) {
        *slots[i] = table->Column(names[i]);
        if (*slots[i] < 0) {
            ReportUnreadable();
            return false;
        }
    }
    const TDbfReader reader{*table, col};
    TBudgetTree built;
    int current = built.AddRoot();
    int depth = 0; // of the current node below the root
    {
        TProgressGuard progress(host, table->RecordCount());
        for (std::size_t row = 0; row < table->RecordCount(); ++row) {
            const std::int32_t level = LevelOf(reader.Text(row, col.kind));
            if (level > 0) {
                while (GetNodeLevel(built, current) >= level) {
                    current = built.Node(current).parent;
                    --depth;
                }
            }
            // A table counting its levels up past any bill's nesting.
            if (level >= 0 && depth >= TBudgetTree::kMaxDepth) {
                ReportUnreadable();
                return false;
            }
            if (level == 0) {
                built.AddChild(current, reader.ReadWorkRecord(row));
            } else if (level > 0) {
                current = built.AddChild(current, reader.ReadWorkRecord(row));
                ++depth;
            }
            host.StepProgress();
        }
    }
    tree = std::move(built);
    host.TreeReplaced(tree);
    ReportDone();
    return true;
}

// ---- Access ----

void TYusuanDbf::LoadMdbTree(const std::string& utf8Path, TBudgetTree& tree, TBudgetImportHost& host) const
{
    std::vector<TBudgetTable> tables;
    if (!ReadAccessTables(utf8Path, {"工程量清单计价表", "清单项工料机耗量表", "工料机价格表"}, tables)) {
        ReportUnreadable();
        return;
    }
    FillMdbTree(tree, tables[0], tables[1], tables[2], host);
}

void TYusuanDbf::FillMdbTree(TBudgetTree& tree, const TBudgetTable& bill, const TBudgetTable& consumption,
                             const TBudgetTable& price, TBudgetImportHost& host) const
{
    TBudgetTree built;
    try {
        TMdbReader reader(bill, consumption, price);
        const std::vector<std::size_t> order = reader.RecordsByParent();
        reader.IndexRecords(order);
        TProgressGuard progress(host, bill.RecordCount());
        built.AddRoot();

        // The walk down the children of each top-level record keeps its path
        // in a list: a record already on the path is not entered again, so a
        // cycle of codes ends there.
        struct TFrame {
            std::size_t record;
            int node;
            std::vector<Trecsource> own;
            TMergedUses children;
            std::size_t next = 0;
        };
        std::vector<char> onPath(bill.RecordCount(), 0);
        std::vector<TFrame> path;
        // A sound bill meets each record at most once as a child. A record
        // whose code is shared gives each holder a copy of its children;
        // records that share their codes with their parents (codes left empty
        // read as 0) would copy without end in practice, the tree growing as
        // the factorial of their count. Past a few meetings per record the
        // bill is refused.
        const std::size_t meetingLimit = 8 * bill.RecordCount() + 64;
        std::size_t meetings = 0;
        auto enter = [&](std::size_t record, int parentNode) {
            // A chain of parent codes past any bill's nesting.
            if (path.size() >= static_cast<std::size_t>(TBudgetTree::kMaxDepth)) throw TTreeTooLarge();
            auto data = reader.ReadWorkRecord(record);
            // The record's own uses wait in its frame until its children are
            // known; the data gets its final list then.
            std::vector<Trecsource> own = std::move(data->resourceUses);
            data->resourceUses.clear();
            const int node = built.AddChild(parentNode, std::move(data));
            onPath[record] = 1;
            path.push_back(TFrame{record, node, std::move(own), TMergedUses(), 0});
        };
        for (std::size_t top : order) {
            if (reader.ParentCode(top) == 0) {
                enter(top, TBudgetTree::kRoot);
                while (!path.empty()) {
                    TFrame& frame = path.back();
                    const std::vector<std::size_t>& children = reader.Children(reader.Code(frame.record));
                    if (frame.next < children.size()) {
                        const std::size_t child = children[frame.next++];
                        if (++meetings > meetingLimit) throw TTreeTooLarge();
                        if (onPath[child]) continue;
                        enter(child, frame.node);
                        host.StepProgress();
                        continue;
                    }
                    // The children's merged uses replace the record's own,
                    // unless the children have none.
                    std::vector<Trecsource> uses =
                        frame.children.empty() ? std::move(frame.own) : std::move(frame.children.Uses());
                    onPath[frame.record] = 0;
                    const int node = frame.node;
                    path.pop_back();
                    if (!path.empty()) path.back().children.Merge(uses);
                    built.Data(node)->resourceUses = std::move(uses);
                }
            }
            host.StepProgress();
        }
    } catch (const TMissingColumn&) {
        ReportUnreadable();
        return;
    } catch (const TTreeTooLarge&) {
        ReportUnreadable();
        return;
    }
    tree = std::move(built);
    host.TreeReplaced(tree);
    ReportDone();
}
