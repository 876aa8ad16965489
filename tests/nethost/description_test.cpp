/*
 * Writes small network descriptions to a scratch file, lets parse_nli fill a Network from them and
 * checks the nodes, the loader command and the error messages. A Network can be filled again: the
 * first test defines root anew in the same one without a duplicate error. The remaining tests work
 * directly on a pool that cuts pieces of text from fixed blocks and on a symbol table that chains
 * names by hash.
 */
#include "nethost/kal31nli.h"
#include "tests/support/console_capture.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using namespace nethost;

CapturedRun parse(Network& network, std::string_view description)
{
    const ScratchFolder folder;
    return run_captured([&] { return parse_nli(network, folder.write("net.nli", description)); });
}

TEST(Description, TheLastNodeIsTheRootAndTheLastLoaderCounts)
{
    Network network;
    // Numbers are hexadecimal with or without 0x, tabs and runs of blanks separate the fields, and
    // text behind the file name is ignored.
    const CapturedRun run = parse(network, "# a network\n\n \t \r\n"
                                           "LOADER first -a\n"
                                           "KAL31 other 300 C800 other.out\n"
                                           "\tKAL31\troot  0x350 d800  root.out and a remark\r\n"
                                           "LOADER second    -x  -y\r\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(network.Root->name, "root");
    EXPECT_EQ(network.root_node().PCIO, 0x350);
    EXPECT_EQ(network.root_node().PCMEM, 0xD800);
    EXPECT_EQ(network.root_node().file, "root.out");
    EXPECT_EQ(network.Loader_exe, "second");
    EXPECT_EQ(network.Loader_param, "-x  -y");
    EXPECT_EQ(symbol(network.symbols, network.pool, "other", SymbolMode::Find)->kind, SymbolKind::Node);

    // A DOS editor ends a file with Ctrl-Z, and nothing behind it is read.
    ASSERT_EQ(parse(network, "KAL31 root 1 2 f\r\nLOADER kload3\r\n\x1A"
                             "KAL31 more")
                  .status,
              0);
    EXPECT_EQ(network.Loader_exe, "kload3");
    // A fresh Network, so that no loader from the earlier parses can stand in for the one behind
    // Ctrl-Z.
    Network cut_short;
    EXPECT_EQ(parse(cut_short, "KAL31 root 1 2 f\x1A\nLOADER kload3\n").err, "-- The loader program is undefined\n");

    const std::string longer(300, 'x');
    ASSERT_EQ(parse(network, "KAL31 root 1 2 " + longer.substr(0, 50) + "\nLOADER " + longer + " " + longer).status, 0);
    // The file name is cut to 40 characters, while the loader and its parameters keep all 300.
    EXPECT_EQ(network.root_node().file.size(), 40);
    EXPECT_EQ(network.Loader_exe, longer);
    EXPECT_EQ(network.Loader_param, longer);
}

TEST(Description, TheFirstErrorEndsTheReading)
{
    // Keywords are case-sensitive and need a blank behind them, so 'LOADER\n' is unknown, line end
    // included. A long comment is read in pieces: "#" and 126 dashes make 127 characters, and
    // "rest" then begins the next piece as if it were a keyword.
    const std::pair<std::string, std::string> cases[] = {
        {"kal31 a 1 2 f\nworse\n", "Unknown keyword 'kal31'"},
        {"LOADER\n", "Unknown keyword 'LOADER\n'"},
        {"#" + std::string(126, '-') + "rest of it\n", "Unknown keyword 'rest'"},
        {"KAL31 \n", "Expected a new node identifier"},
        {"KAL31", "Expected a new node identifier"},
        {"KAL31 a 1 2 f\nKAL31 a 3 4 g\n", "Duplicate definition of 'a'"},
        {"KAL31 a 350 D800\n", "Bad or missing data for 'a'"},
        {"KAL31 a 350 window f\n", "Bad or missing data for 'a'"},
        {"KAL31 a", "Bad or missing data for 'a'"},
        {"LOADER \t\n", "Expected an executable to download files"},
        {"LOADER kload3\n", "The root node is undefined"},
        {"KAL31 a 1 2 f\n", "The loader program is undefined"},
    };
    for (const auto& [description, message] : cases) {
        Network network;
        const CapturedRun run = parse(network, description);
        EXPECT_EQ(run.status, 1) << description;
        EXPECT_EQ(run.err, "-- " + message + "\n");
    }
}

TEST(Pool, PiecesAreRoundedAndABlockHolds4095Words)
{
    Pool pool;
    // One byte still takes a whole four-byte word, so piece 1 starts at offset 4 and piece 4094,
    // the last to fit, at 16376.
    const char* first = salloc(pool, 1).data();
    for (int piece = 1; piece < 4095; ++piece)
        ASSERT_EQ(salloc(pool, 4).data() - first, piece * 4);
    EXPECT_EQ(std::ranges::distance(pool.blocks), 1);
    salloc(pool, 4);
    EXPECT_EQ(std::ranges::distance(pool.blocks), 2);

    // A block has 4095 * 4 = 16380 bytes; a request for one byte more fails with status 10.
    const CapturedRun run = run_captured([&] { return static_cast<int>(salloc(pool, 16381).size()); });
    EXPECT_EQ(run.status, 10);
    EXPECT_EQ(run.err, "FATAL : allocation failed\n");
}

TEST(Symbols, NamesWithOneHashFormASortedChain)
{
    Pool pool;
    SymbolTable table;
    const std::string kept = "bd";
    // Insert keeps the caller's own characters, so `kept` must live as long as the table is used.
    // InsertCopy can take the temporaries below.
    EXPECT_EQ(symbol(table, pool, kept, SymbolMode::Insert)->name.data(), kept.data());
    for (const char* name : {"ag", "ca", "ag"})
        symbol(table, pool, std::string(name), SymbolMode::InsertCopy);
    EXPECT_EQ(symbol(table, pool, "Zz", SymbolMode::Find), nullptr);
    EXPECT_EQ(table.count, 3);

    std::string names;
    // Three times the first letter plus the second gives 394 for "ag", "bd" and "ca" alike, which
    // is chain 138. "bd" went in first, so the order found here comes from sorting.
    for (const SymbolEntry* entry = table.chains[('a' * 3 + 'g') % 256]; entry; entry = entry->next)
        names += entry->name;
    EXPECT_EQ(names, "agbdca");
}

} // namespace
} // namespace kaldran::test
