/*
 * Finds the BIOS key word for a character, or for a scan code with modifiers, by searching small
 * keyboard tables. Scan code 0 from the character search means that no key types it; key_word_of
 * still returns a word then, while extended_key_word gives nothing for such a code.
 */
#include "platform/key_words.h"

#include <string_view>

namespace kaldran {
namespace {

// A run of keys with consecutive scan codes.
struct KeyRow {
    unsigned first_scan_code;
    // A key's place in either string is its distance from the first scan code, so both must keep
    // the same order: 'w' and 'W' are at 1 in the row from 0x10, which gives 0x11.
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

struct GreyKey {
    unsigned scan_code;
    unsigned with_ctrl;
    unsigned with_alt;
};

constexpr GreyKey kGreyKeys[] = {
    {kScanUp, 0x8D, 0x98},     {kScanDown, 0x91, 0xA0},     {kScanRight, 0x74, 0x9D},  {kScanLeft, 0x73, 0x9B},
    {kScanHome, 0x77, 0x97},   {kScanEnd, 0x75, 0x9F},      {kScanInsert, 0x92, 0xA2}, {kScanDelete, 0x93, 0xA3},
    {kScanPageUp, 0x84, 0x99}, {kScanPageDown, 0x76, 0xA1},
};

KeyWord function_key(unsigned index, unsigned modifiers)
{
    // Alt outranks Ctrl, and Ctrl outranks Shift, when several are held.
    if (modifiers & kAltHeld)
        return make_key_word(kScanAltF1 + index);
    if (modifiers & kCtrlHeld)
        return make_key_word(kScanCtrlF1 + index);
    return make_key_word((modifiers & kShiftHeld ? kScanShiftF1 : kScanF1) + index);
}

KeyWord grey_key(const GreyKey& key, unsigned modifiers)
{
    if (modifiers & kAltHeld)
        return make_key_word(key.with_alt);
    return make_key_word(modifiers & kCtrlHeld ? key.with_ctrl : key.scan_code, kGreyKeyMark);
}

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
    // Ctrl with a letter gives the capital less 0x40: 3 leads back to 'C', whose key is 0x2E, for
    // the word 0x2E03.
    if (scan_code == 0 && character < ' ')
        scan_code = scan_code_of(static_cast<char>(character + '@'));
    return make_key_word(scan_code, character);
}

std::optional<KeyWord> extended_key_word(unsigned scan_code, unsigned modifiers)
{
    constexpr unsigned kFirstTopRowKey = 0x02, kLastTopRowKey = 0x0D, kTopRowShift = 0x76;
    if (scan_code >= kScanF1 && scan_code <= kScanF10)
        return function_key(scan_code - kScanF1, modifiers);
    for (const GreyKey& key : kGreyKeys) {
        if (key.scan_code == scan_code)
            return grey_key(key, modifiers);
    }
    // The lower bound turns away Esc and the 0 of a character without a key.
    if (!(modifiers & kAltHeld) || scan_code < kFirstTopRowKey)
        return std::nullopt;
    // With Alt, '1' goes from 0x02 to 0x78 and '=' from 0x0D to 0x83, while letters keep their
    // scan code.
    return make_key_word(scan_code <= kLastTopRowKey ? scan_code + kTopRowShift : scan_code);
}

} // namespace kaldran
