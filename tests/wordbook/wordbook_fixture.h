// Dictionaries on real database files in a temporary program folder, made
// through the seed program's own function.
#pragma once

#include "platform/programdir.h"
#include "platform/sql_query.h"
#include "platform/text.h"
#include "tests/support/test_support.h"
#include "wordbook/pert_wordbook.h"
#include "wordbook/wordbook_seed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class WordbookFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetProgramDirForTests(dir.Path() + "/");
        SetWorknameWordbook(&book);
        SetMaterialWordbook(&materials);
    }
    void TearDown() override { platform::SetProgramDirForTests(""); }

    static std::string Disk(const std::string& gbkPath) { return platform::GbkToUtf8(gbkPath); }
    static std::string Gbk(const std::string& utf8) { return platform::Utf8ToGbk(utf8); }

    // Makes the file (UTF-8 rows) at a descriptor path, replacing one that is there.
    static void Make(const std::string& gbkPath, const std::vector<TWordbookSeedRow>& rows,
                     const std::string& table = "workname")
    {
        const std::filesystem::path path = Disk(gbkPath);
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::remove(path);
        CreateWordbookDatabase(path.string(), table, rows);
    }

    // Every row of the table in table order, as "name|unit|custom|isdel" (a null unit as "~").
    static std::vector<std::string> Rows(const std::string& gbkPath, const std::string& table = "workname")
    {
        std::vector<std::string> rows;
        std::unique_ptr<platform::TSqlConnection> db = platform::TSqlConnection::Open(Disk(gbkPath));
        if (!db) return rows;
        platform::TSqlQuery query(*db, "SELECT * FROM " + table + " ORDER BY rowid");
        for (query.Open(); !query.Eof(); query.Next())
            rows.push_back(query.FieldText("name") + "|" +
                           (query.FieldIsNull("danwei") ? std::string("~") : query.FieldText("danwei")) + "|" +
                           query.FieldText("custom") + "|" + query.FieldText("isdel"));
        return rows;
    }

    testsupport::TempDir dir;
    TPertWordbook book;
    TPertWordbook materials;
};
