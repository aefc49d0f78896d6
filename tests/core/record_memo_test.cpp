#include "core/record_io.h"
#include "core/record_memo.h"
#include "platform/file.h"
#include "platform/read_context.h"
#include "tests/support/test_support.h"

#include <optional>

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::ReadBytes;

namespace {

std::string I32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A counted list of int32.
std::string List(std::initializer_list<std::int32_t> values)
{
    std::string b = I32(static_cast<std::int32_t>(values.size()));
    for (std::int32_t v : values) b += I32(v);
    return b;
}

// Reads a list through the memo; parsed counts the lists read field by field.
template <typename Memo>
std::vector<std::int32_t> ReadList(int h, Memo& memo, int& parsed)
{
    if (const auto* v = memo.Recall(h)) return *v;
    const std::int64_t start = recordmemo::Position(h);
    std::vector<std::int32_t> v;
    TZkFile().ReadVector(v, h);
    ++parsed;
    memo.Remember(h, start, v);
    return v;
}

const std::string kPadding(16, '\x7f'); // keeps a record clear of the end of the file

} // namespace

TEST(RecordMemo, SameBytesGiveTheRememberedValue)
{
    const struct {
        const char* name;
        std::string file;
        std::vector<std::vector<std::int32_t>> lists; // read one after the other
        int parsed;
    } cases[] = {
        {"repeated record", List({1, 2}) + List({1, 2}) + List({1, 2}) + kPadding, {{1, 2}, {1, 2}, {1, 2}}, 1},
        {"last byte differs", List({1, 2}) + List({1, 3}) + List({1, 3}) + kPadding, {{1, 2}, {1, 3}, {1, 3}}, 2},
        {"longer record with the same start", List({1}) + List({1, 5}) + kPadding, {{1}, {1, 5}}, 2},
        {"near the end: not remembered", List({4}) + List({4}) + I32(0), {{4}, {4}, {}}, 3},
    };
    for (const auto& c : cases) {
        TRecordMemo<std::vector<std::int32_t>> memo;
        int parsed = 0;
        std::vector<std::vector<std::int32_t>> lists;
        EXPECT_FALSE(ReadBytes(c.file, [&](int h) {
            for (std::size_t i = 0; i < c.lists.size(); ++i) lists.push_back(ReadList(h, memo, parsed));
        })) << c.name;
        EXPECT_EQ(lists, c.lists) << c.name;
        EXPECT_EQ(parsed, c.parsed) << c.name;
    }
}

TEST(RecordMemo, DamageIsNeitherRememberedNorPassedOver)
{
    TRecordMemo<std::vector<std::int32_t>> memo;
    int parsed = 0;
    // The count of the second list cannot fit: the handle is damaged and the
    // memo keeps the first list only.
    const std::string good = List({1, 2}) + kPadding;
    EXPECT_TRUE(ReadBytes(List({1, 2}) + I32(1000) + kPadding, [&](int h) {
        EXPECT_EQ(ReadList(h, memo, parsed), (std::vector<std::int32_t>{1, 2}));
        EXPECT_TRUE(ReadList(h, memo, parsed).empty());
    }));
    EXPECT_TRUE(ReadBytes(I32(-1) + good, [&](int h) {
        FileMarkDamaged(h);
        EXPECT_EQ(memo.Recall(h), nullptr);
    }));
    EXPECT_FALSE(ReadBytes(good, [&](int h) {
        ASSERT_NE(memo.Recall(h), nullptr);
        EXPECT_EQ(FileBytesLeft(h), 16);
    }));
    EXPECT_EQ(parsed, 2);
}

TEST(RecordMemo, RemembersAsManyRecordsAsItHasRoomFor)
{
    const std::string file = List({1}) + List({2}) + List({1}) + List({2}) + List({3}) + List({1}) + kPadding;
    const auto parsedWith = [&](auto memo) {
        int parsed = 0;
        std::vector<std::int32_t> firsts;
        ReadBytes(file, [&](int h) {
            for (int i = 0; i < 6; ++i) firsts.push_back(ReadList(h, memo, parsed).at(0));
        });
        EXPECT_EQ(firsts, (std::vector<std::int32_t>{1, 2, 1, 2, 3, 1}));
        return parsed;
    };
    EXPECT_EQ(parsedWith(TRecordMemo<std::vector<std::int32_t>, 1>()), 6);
    EXPECT_EQ(parsedWith(TRecordMemo<std::vector<std::int32_t>, 2>()), 4); // the 3 pushes the 1 out
    EXPECT_EQ(parsedWith(TRecordMemo<std::vector<std::int32_t>, 3>()), 3);
}

TEST(RecordMemo, AnOpenKeepsItsMemosAndDropsThemWhenItEnds)
{
    using Memo = TRecordMemo<std::vector<std::int32_t>>;
    const std::string file = List({1, 2}) + List({1, 2}) + kPadding;
    // A handle without a context keeps no memos.
    ReadBytes(file, [&](int h) { EXPECT_EQ(MemoOf<Memo>(h), nullptr); });

    ReadBytes(file, [&](int h) {
        {
            TFileReadContext memory(h);
            Memo* memo = MemoOf<Memo>(h);
            ASSERT_NE(memo, nullptr);
            EXPECT_EQ(MemoOf<Memo>(h), memo); // one memo for the whole open
            // Another type of memo is another memo.
            EXPECT_NE(static_cast<void*>(MemoOf<TRecordMemo<std::vector<std::int32_t>, 2>>(h)),
                      static_cast<void*>(memo));
            int parsed = 0;
            ReadList(h, *memo, parsed);
            ReadList(h, *memo, parsed);
            EXPECT_EQ(parsed, 1);
        }
        EXPECT_EQ(FileReadContext(h), nullptr); // dropped when the open ends
    });

    // Each open starts with nothing remembered, also while another is open.
    ReadBytes(file, [&](int first) {
        TFileReadContext firstMemory(first);
        int parsed = 0;
        ReadList(first, *MemoOf<Memo>(first), parsed);
        ReadBytes(file, [&](int second) {
            TFileReadContext secondMemory(second);
            EXPECT_EQ(MemoOf<Memo>(second)->Recall(second), nullptr);
        });
        EXPECT_NE(MemoOf<Memo>(first)->Recall(first), nullptr);
    });

    // A context that outlives its handle stays off the next file given that number.
    std::optional<TFileReadContext> outlived;
    ReadBytes(file, [&](int h) { outlived.emplace(h); });
    ReadBytes(file, [&](int h) { EXPECT_EQ(FileReadContext(h), nullptr); });
    outlived.reset();
}
