/*
 * Turns a waiting BIOS key into one 16-bit code; the peek comes first, so PollKey reads only when
 * a key is there.
 */
#include "nethost/term.h"

#include "platform/keyboard.h"

namespace kaldran::nethost {

int InitTerm()
{
    return 0;
}

int ResetTerm()
{
    return 0;
}

int GetKey()
{
    return 0;
}

std::int16_t PollKey()
{
    if (!bios_peek_key())
        return 0;
    const KeyWord key = standard_key_word(bios_read_key());
    return static_cast<std::int16_t>(key_character(key) != 0 ? key_character(key) : key);
}

} // namespace kaldran::nethost
