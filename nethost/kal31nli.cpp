/*
 * Reads the network description line by line into a Network and stops at the first error.
 * parse_statement looks at the keyword and hands the rest of the line to parse_node or
 * parse_loader, which consume it token by token. Node records and their file names lie in the pool
 * of the Network, so they last no longer than it does. A description is accepted only with both a
 * node and a loader, even if nothing is to be loaded.
 */
#include "nethost/kal31nli.h"

#include "platform/screen.h"
#include "platform/stream.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>

namespace kaldran::nethost {
namespace {

constexpr int kBadDescription = 1;

// The rest of a longer line is read as the next one, except in a LOADER statement.
constexpr std::size_t kLongestLine = 127;

// Takes the next token off `text`, and the one delimiter after it. It is empty when there is none. Unless the newline
// is a delimiter, a word that ends a line keeps it.
std::string_view take_token(std::string_view& text, std::string_view delimiters)
{
    // Both searches may find nothing, and min() turns that into the end of the text. With blanks
    // as delimiters, "  ab cd" gives "ab" and leaves "cd".
    text.remove_prefix(std::min(text.find_first_not_of(delimiters), text.size()));
    const std::string_view token = text.substr(0, text.find_first_of(delimiters));
    text.remove_prefix(std::min(token.size() + 1, text.size()));
    return token;
}

template <typename... Args>
bool refuse(std::string_view format, const Args&... args)
{
    print_error(format, args...);
    return false;
}

bool parse_node(Network& network, std::string_view text)
{
    const std::string_view name = take_token(text, kBlanks);
    if (name.empty() || name.starts_with('\n'))
        return refuse("-- Expected a new node identifier\n");
    SymbolEntry* entry = symbol(network.symbols, network.pool, name, SymbolMode::InsertCopy);
    // An entry that was already in the table has its node as value, while a new one has none yet.
    if (entry->value)
        return refuse("-- Duplicate definition of '%s'\n", name);
    auto& node = salloc_record<NetNode>(network.pool);
    entry->kind = SymbolKind::Node;
    entry->value = &node;

    std::array<char, kLongestLine + 1> file{};
    // Both numbers are hexadecimal, with or without 0x: "300 d000 boot.out" gives 300h, D000h and
    // "boot.out". At most 40 characters of the file name are taken, and it ends at the first
    // blank.
    if (std::sscanf(std::string(text).c_str(), "%hx %hx %40s", &node.PCIO, &node.PCMEM, file.data()) != 3)
        return refuse("-- Bad or missing data for '%s'\n", name);
    // The local array ends with this function, so the name has to be copied into the pool.
    node.file = salloc_text(network.pool, file.data());
    network.Root = entry;
    return true;
}

bool parse_loader(Network& network, std::string_view text)
{
    // The newline is a delimiter here, so that a program without parameters does not keep it in
    // its name.
    const std::string_view program = take_token(text, " \t\n");
    if (program.empty())
        return refuse("-- Expected an executable to download files\n");
    // take_token removed only one delimiter, so further spaces before the parameters are skipped
    // here.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    network.Loader_exe = program;
    network.Loader_param = text.substr(0, text.find('\n'));
    return true;
}

bool parse_statement(Network& network, std::string_view line, Stream& file)
{
    std::string_view text = line;
    const std::string_view keyword = take_token(text, kBlanks);
    if (keyword.empty() || keyword.starts_with('#') || keyword.starts_with('\n'))
        return true;
    if (keyword == "KAL31")
        return parse_node(network, text);
    if (keyword != "LOADER")
        return refuse("-- Unknown keyword '%s'\n", keyword);
    // A line without its newline was cut at 127 characters or is the last of the file. The rest is
    // fetched without a limit, and is empty at the end of the file.
    const std::string rest = line.ends_with('\n') ? "" : file.read_line().value_or("");
    return parse_loader(network, std::string(text) + rest);
}

bool parse_file(Network& network, std::string_view path)
{
    std::optional<Stream> file = Stream::open(path, "r");
    if (!file)
        return refuse("-- Unable to read file %s\n", path);
    while (const std::optional<std::string> line = file->read_line(kLongestLine)) {
        if (!parse_statement(network, *line, *file))
            return false;
    }
    if (!network.Root)
        return refuse("-- The root node is undefined\n");
    return !network.Loader_exe.empty() || refuse("-- The loader program is undefined\n");
}

} // namespace

int parse_nli(Network& network, std::string_view path)
{
    salloc_init(network.pool);
    symbol_init(network.symbols);
    network.Root = nullptr;
    return parse_file(network, path) ? 0 : kBadDescription;
}

} // namespace kaldran::nethost
