/*
 * Turns source texts into one flat list of statements, each with the place it came from. read
 * strips comments and blank lines and hands .include lines to include, which loads the file and
 * calls read again one level deeper. All levels append to the same list, so the statements end up
 * in the order of assembly. A failed include is recorded in the program's errors and reading goes
 * on.
 */
#include "tools/assembler/source.h"

#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"
#include "tools/assembler/cursor.h"

namespace kaldran::tools {
namespace {

// The given sources have depth 0, so eight levels of includes can be read. The limit also ends a
// file that includes itself.
constexpr int kDeepestInclude = 8;

// A semicolon within single or double quotes belongs to the text and starts no comment.
std::string_view without_comment(std::string_view line)
{
    char quote = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (quote == 0 && line[at] == ';')
            return line.substr(0, at);
        // Skips the escaped character, so that \" does not close the string.
        if (quote != 0 && line[at] == '\\')
            ++at;
        else if (line[at] == quote)
            quote = 0;
        else if (quote == 0 && (line[at] == '"' || line[at] == '\''))
            quote = line[at];
    }
    return line;
}

struct SourceReader {
    AssembledProgram& program;
    // Because nested reads share this list, a leading "||" can join a statement from another file.
    // The joined statement keeps the place of its first line.
    std::vector<SourceLine> lines;

    void read(const SourceText& source, int depth)
    {
        std::string_view rest = source.text;
        for (std::uint32_t number = 1; !rest.empty(); ++number) {
            // Takes the newline along, or the whole rest if there is none: for "ab", min(npos, 1)
            // + 1 is 2. The loop condition keeps size() - 1 from wrapping.
            const std::size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
            const std::string_view text = trimmed(without_comment(rest.substr(0, end)));
            rest.remove_prefix(end);

            SourceLine line{pc_format("%s:%ld", source.name, number), std::string(text)};
            Cursor cursor{text};
            if (cursor.accept_word(".include"))
                include(source, line, cursor, depth);
            else if (text.starts_with("||") && !lines.empty())
                lines.back().text += " " + line.text;
            else if (!text.empty())
                lines.push_back(std::move(line));
        }
    }

    // The name is relative to the folder of the including file, not to the working directory.
    void include(const SourceText& parent, const SourceLine& line, Cursor& cursor, int depth)
    {
        const std::string name = join_path(folder_part(parent.name), cursor.quoted());
        cursor.expect_end();
        const std::optional<Bytes> bytes = read_file(name);
        if (!bytes)
            cursor.fail("cannot read " + name);
        if (depth == kDeepestInclude)
            cursor.fail("includes are nested too deeply");
        // A malformed line leaves its error in the cursor, so the file is skipped even if it could
        // be read.
        if (!bytes || !cursor.error.empty()) {
            program.errors.push_back(line.place + ": " + cursor.error);
            return;
        }
        // Added before the nested read, so a file is listed ahead of those it includes.
        program.includes.push_back(name);
        read({name, std::string(text_of(*bytes))}, depth + 1);
    }
};

} // namespace

std::vector<SourceLine> read_source_lines(std::span<const SourceText> sources, AssembledProgram& program)
{
    SourceReader reader{program};
    for (const SourceText& source : sources)
        reader.read(source, 0);
    // A member is not moved on return by itself, so std::move avoids copying the list.
    return std::move(reader.lines);
}

} // namespace kaldran::tools
