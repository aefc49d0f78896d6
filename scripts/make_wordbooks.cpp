// Makes the shipped dictionaries from the seed lists: the work-name and the
// material main databases under the given folder, each replaced whole.
//   make_wordbooks <folder of worknames.txt and materials.txt> <program folder>
#include "wordbook/wordbook_seed.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

void Make(const fs::path& seed, const fs::path& target, const std::string& table)
{
    fs::create_directories(target.parent_path());
    const fs::path part = target.string() + ".part";
    fs::remove(part);
    CreateWordbookDatabase(part.string(), table, ReadWordbookSeedList(seed.string()));
    fs::rename(part, target);
    // Logs left by an older file would be read as this one's.
    fs::remove(target.string() + "-wal");
    fs::remove(target.string() + "-shm");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_wordbooks <seed folder> <program folder>\n");
        return 2;
    }
    try {
        const fs::path seed = argv[1];
        const fs::path out = argv[2];
        Make(seed / "worknames.txt", out / "data/WorknameWordbook/PertWordbook.db", "workname");
        Make(seed / "materials.txt", out / "data/clkwordbook/clkWordbook.db", "cltable");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_wordbooks: %s\n", e.what());
        return 1;
    }
    return 0;
}
