// The reward module's tables as exported sheets (tab-separated text): the
// rows read, then every table filled from them and checked. Any text gives
// rows (never a crash) and a table's checks always end (chains with cycles
// included).
#include <fstream>

#include "fuzz/fuzz_common.h"
#include "reward/mmo_tables.h"

using namespace reward;

namespace {

template <class Table>
void Exercise(const std::string& text) {
    Table table;
    table.ParseText(text);
    (void)table.Check();
    for (int id : {-2, -1, 0, 1, 101, 201, 202}) (void)table.GetData(id);
    (void)table[0];
    (void)table[table.Count()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const std::string root = fuzz::ScratchResourceRoot("tables", kMMOTablePath);
    const std::string text = fuzz::Text(data, size);

    int cols = -1, rows = -1;
    const std::vector<DataRow> sheet = ReadTabSeparated(text, cols, rows);
    if (rows != static_cast<int>(sheet.size())) __builtin_trap();
    for (const DataRow& row : sheet)
        if (row.empty() || static_cast<int>(row.size()) > cols) __builtin_trap();

    Exercise<MMOTableLevelDiamond>(text);
    Exercise<MMOTableSkin>(text);
    Exercise<MMOTableTask>(text);

    // The same text as the shipped task table, read from the resources.
    {
        std::ofstream(root + "/" + MMOTableTask::Path(), std::ios::binary | std::ios::trunc) << text;
    }
    MMOTableTask::SetInstance(nullptr);
    MMOTableTask& shipped = MMOTableTask::Instance();
    if (shipped.Count() != (rows > 0 ? rows - 1 : 0)) __builtin_trap();
    (void)shipped.Check();
    return 0;
}
