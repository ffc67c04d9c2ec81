// The reader books the game menus open: on stage 2 one page of the reader-book store per level
// and sound, on stages 1, 3 and 4 one placeholder page of the product web site for every level.
// The two base addresses are settings (the program's settings file); the pages below them are
// fixed, already written in their encoded form ("%20", "+"), and never encoded again.
#pragma once
#include <string>
#include <vector>

namespace Quendle::Container {

class ReaderBooks {
public:
    static constexpr const char* kDefaultStoreBase = "https://readers.quendle.example/";
    static constexpr const char* kDefaultProductSiteBase = "https://www.quendle.example/";

    // The process-wide table, with the default bases until settings replace them.
    static ReaderBooks& Instance();
    static void Reset();  // back to the defaults (tests)

    void SetBases(std::string storeBase, std::string productSiteBase);
    const std::string& storeBase() const { return storeBase_; }
    const std::string& productSiteBase() const { return productSiteBase_; }
    // The hosts of the two bases, which are the only ones a reader page may come from.
    std::vector<std::string> Hosts() const;

    // [stage - 1][row][column]: stage 2 one row per level and a column per sound of the level
    // in the hub's order; the other stages one row of one entry per level.
    std::vector<std::vector<std::vector<std::string>>> Table() const;
    // The page of a stage-2 level's sound (its position in the level's list), or of a level of
    // another stage; "" outside the table.
    std::string Page(int stage, int level, int soundIndex) const;

private:
    ReaderBooks() = default;
    std::string storeBase_ = kDefaultStoreBase;
    std::string productSiteBase_ = kDefaultProductSiteBase;
};

}  // namespace Quendle::Container
