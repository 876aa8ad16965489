#include "platform/key_words.h"

#include <string_view>

namespace kaldran {
namespace {

// A run of keys with consecutive scan codes.
struct KeyRow {
    unsigned first_scan_code;
    std::string_view plain;
    std::string_view shifted;
};

constexpr KeyRow kKeyRows[] = {
    {0x01, "\0331234567890-=\b\t", "\033!@#$%^&*()_+\177"},
    {0x10, "qwertyuiop[]\r", "QWERTYUIOP{}\n"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", ""},
};

unsigned scan_code_of(char character)
{
    for (const KeyRow& row : kKeyRows) {
        for (const std::string_view keys : {row.plain, row.shifted}) {
            if (const std::size_t place = keys.find(character); place != std::string_view::npos)
                return row.first_scan_code + static_cast<unsigned>(place);
        }
    }
    return 0;
}

} // namespace

KeyWord key_word_of(std::uint8_t character)
{
    unsigned scan_code = scan_code_of(static_cast<char>(character));
    if (scan_code == 0 && character < ' ')
        scan_code = scan_code_of(static_cast<char>(character + '@'));
    return make_key_word(scan_code, character);
}

} // namespace kaldran
