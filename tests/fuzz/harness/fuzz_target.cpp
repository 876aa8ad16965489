/*
 * Gives fuzz targets their common tools: checks that end the program, seed and dictionary
 * building, and a reader that cuts the input into values. The reader never fails, so a target can
 * decode input of any length.
 */
#include "tests/fuzz/harness/fuzz_target.h"

#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <sanitizer/common_interface_defs.h>

namespace kaldran::test {

void fuzz_require(bool condition, std::string_view promise)
{
    if (condition)
        return;
    // The standard error stream leads nowhere.
    __sanitizer_report_error_summary(("ERROR: broken promise: " + std::string(promise)).c_str());
    std::abort();
}

void write_file(std::string_view name, ByteView contents)
{
    // Closing is checked too, since buffered data may fail to be written only then.
    std::optional<File> file = File::open(name, "wb");
    fuzz_require(file && file->write(contents) && file->close(), std::string(name) + " can be written");
}

Texts seeds_from(std::string_view name, std::string_view separator)
{
    const std::string text = contents_of(source_path("tests/fuzz/seeds/" + std::string(name)));
    Texts seeds;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further separator the rest is the last seed. A closing separator adds no empty
        // seed, but an empty separator would never advance.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        seeds.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    return seeds;
}

Texts words_of(const Texts& texts)
{
    // The set drops duplicates and sorts the words.
    std::set<std::string> words;
    for (const std::string& text : texts) {
        for (const std::string_view word : split(text, " \t\r\n,;()[]{}\"*&"))
            words.emplace(word);
    }
    return {words.begin(), words.end()};
}

std::uint8_t InputReader::byte()
{
    return empty() ? 0 : bytes(1).front();
}

std::uint32_t InputReader::word()
{
    // Lowest byte first, with zeros for missing bytes: 01 02 at the end gives 201h.
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= std::uint32_t{byte()} << shift;
    return value;
}

ByteView InputReader::bytes(std::size_t count)
{
    const ByteView taken = rest_.first(std::min(count, rest_.size()));
    rest_ = rest_.subspan(taken.size());
    return taken;
}

} // namespace kaldran::test
