/*
 * Builds the web addresses of reader pages from two replaceable base addresses and a fixed list of
 * page paths. One process-wide object holds the bases; the table is put together from them on each
 * call, so a change of base shows in the next lookup. Page picks a single entry out of that table,
 * and Hosts takes the host names from the same two bases.
 */
#include "_PROJECT/ReaderBooks.h"

#include "_PROJECT/SceneTable.h"

namespace Quendle::Container {

namespace {

// The reader-book store's pages of the fourteen stage-2 levels, one per sound in the order of
// the hub's sound lists.
const std::vector<std::vector<std::string>> kStage2Pages = {
    {"L1+SH/Grade+1+Level+1+SH.html", "L1+CH/Grade+1+Level+1+CH.html", "L1+TH/Grade+1+Level+1+TH.html",
     "L1+NG/Grade+1+Level+1+NG.html"},
    {"L2+OO/Grade+1+Level+2+OO.html", "L2+AI/Grade+1+Level+2+ai.html"},
    {"L3+OU/Grade+1+Level+3+OU.html", "L3+OW/Grade+1+Level+3+OW.html"},
    {"L4+AI/Grade+1+Level+4+AI.html", "L4+AY/Grade+1+Level+4+AY.html", "L4+A-E/Grade+1+Level+4+A-E.html"},
    {"L5+AR/Grade+1+Level+5+AR.html", "L5+OR/Grade+1+Level+5+OR.html"},
    {"L6+EE/Grade+1+Level+6+EE.html", "L6+EA/Grade+1+Level+6+EA.html"},
    {"L7+LL/Grade+1+Level+7+LL.html", "L7+LE/Grade+1+Level+7+LE.html", "L7+Y/Grade+1+Level+7+Y.html"},
    {"L8+NK/Grade+1+Level+8+NK.html"},
    {"L9+I-E/Grade+1+Level+9+I-E.html", "L9+Y/Grade+1+Level+9+Y.html", "L9+IGH/Grade+1+Level+9+IGH.html"},
    {"L10+O-E/Grade+1+Level+10+O-E.html", "L10+OA/Grade+1+Level+10+OA.html", "L10+OW/Grade+1+Level+10+OW.html"},
    {"L11+U-E/Grade+1+Level+11+U-E.html", "L11+UE/Grade+1+Level+11+UE.html", "L11+EW/Grade+1+Level+11+EW.html"},
    {"L12+OI_OY/Grade+1+Level+12+OI+OY.html", "L12+CK/Grade+1+Level+12+CK.html"},
    {"L13+IR_ER/Grade+1+Level+13+IR+ER.html", "L13+UR/Grade+1+Level+13+UR.html"},
    {"L14+AL_AW/Grade+1+Level+14+AW+AL.html"},
};

constexpr const char* kPlaceholderPage = "wp-content/uploads/reader/Grade%201%20Level%205%20OR/index.html";

// The host of an address: what lies between "://" and the next "/", ":" or "?".
std::string HostOf(const std::string& url) {
    auto start = url.find("://");
    if (start == std::string::npos) return {};
    start += 3;
    auto end = url.find_first_of("/:?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

ReaderBooks& ReaderBooks::Instance() {
    static ReaderBooks books;
    return books;
}

// Assigns over the one static object, so references handed out earlier by Instance stay valid and
// see the default bases.
void ReaderBooks::Reset() { Instance() = ReaderBooks(); }

void ReaderBooks::SetBases(std::string storeBase, std::string productSiteBase) {
    storeBase_ = std::move(storeBase);
    productSiteBase_ = std::move(productSiteBase);
}

std::vector<std::string> ReaderBooks::Hosts() const {
    std::vector<std::string> hosts;
    // A base without a host is left out, so the list may hold fewer than two names.
    for (const auto* base : {&storeBase_, &productSiteBase_})
        if (auto host = HostOf(*base); !host.empty()) hosts.push_back(host);
    return hosts;
}

std::vector<std::vector<std::vector<std::string>>> ReaderBooks::Table() const {
    std::vector<std::vector<std::vector<std::string>>> table(4);
    // Base and path are joined as they are, so a base has to end in "/".
    for (int stage : {1, 3, 4})
        table[static_cast<std::size_t>(stage - 1)] = {
            std::vector<std::string>(static_cast<std::size_t>(LevelCount(stage)), productSiteBase_ + kPlaceholderPage)};
    for (const auto& level : kStage2Pages) {
        std::vector<std::string> row;
        for (const auto& page : level) row.push_back(storeBase_ + "Readers/Grade1/" + page);
        table[1].push_back(std::move(row));
    }
    return table;
}

// Rows and columns count from 0, levels from 1. Page(2, 3, 1) reads row 2, column 1, the OW page
// of level 3; Page(3, 5, 0) reads row 0, column 4, and the sound index plays no part there.
std::string ReaderBooks::Page(int stage, int level, int soundIndex) const {
    const auto table = Table();
    if (stage < 1 || stage > 4) return {};
    const auto& rows = table[static_cast<std::size_t>(stage - 1)];
    const int row = stage == 2 ? level - 1 : 0;
    const int column = stage == 2 ? soundIndex : level - 1;
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return {};
    const auto& entries = rows[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::size_t>(column) >= entries.size()) return {};
    return entries[static_cast<std::size_t>(column)];
}

}  // namespace Quendle::Container
