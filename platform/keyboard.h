// The BIOS keyboard buffer, filled from standard input. Keys and lines come from the one stream, so looking for a key
// loses nothing that a later line read wants. When the input is not a terminal its bytes are the keys, LF as Enter.
#pragma once

#include "platform/key_decoder.h"
#include "platform/key_words.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kaldran {

// The oldest key, left in the buffer. It never waits, and is cheap enough to call for every record or bit.
std::optional<KeyWord> bios_peek_key();

// Whether a key is waiting, for a program that looks for Esc between short steps of work: a lone ESC is the Esc key as
// soon as no further byte of a sequence is waiting, where bios_peek_key gives the rest of a sequence time to come.
bool bios_key_waiting();

// Waits for a key and removes it. Gives Enter at the end of the input, and when a deferred signal ends the wait.
KeyWord bios_read_key();

// Adds a key as the keyboard's interrupt would.
void bios_push_key(KeyWord key);

void bios_clear_keys();

// For a window whose keys join the terminal's: `attend` is called whenever the program looks for input, and at least 60
// times a second while it waits for some. An empty function ends that.
void set_keyboard_companion(std::function<void()> attend);

// The oldest mouse report that the terminal has sent, removed from its queue. It never waits.
std::optional<MouseReport> take_mouse_report();

// Whether a report that has not been taken came before the key that is waiting.
bool mouse_report_precedes_key();

bool input_is_terminal();

// Whether Esc has been typed, since the last look, on the terminal that the program was started from, while its keys
// are the bytes of a pipe or a file: so a user stops a long operation that the input cannot. Once asked, that keyboard
// is the program's until it ends, and what else is typed there is dropped.
bool escape_typed_on_terminal();

// True when the buffer is empty and no key can come any more.
bool input_ended();

// Sleeps until some input may be pending, a signal arrives or the time is over. It may return sooner.
void wait_for_input(std::chrono::milliseconds longest);

// The next byte of standard input as a stream of lines. On a terminal a line is echoed and can be edited before its
// first byte is given. Nothing at the end of the input, and when a deferred signal ends the wait.
std::optional<std::uint8_t> read_input_byte();

// The same up to the next line end, which is left out.
std::optional<std::string> read_input_line();

// Forgets all that is known of the standard streams; for a test that has put something else in their place.
void reset_keyboard();

} // namespace kaldran
