// The event reader: turns the console's keys and mouse states into one current event.
#pragma once

#include "debugger/shell/console/keys.h"
#include "debugger/shell_calls/shell_calls.h"

namespace kaldran::debugger {

struct InputEvent {
    EventMask kind = 0;   // one EV_ bit
    bool consumed = true; // an event left unconsumed is routed again
    Key key = 0;          // the last key word read, also in a mouse event
    int column = 0;       // of the mouse, also in a key event
    int row = 0;

    bool is(EventMask classes) const { return (kind & classes) != 0; }
};

// With the classes given to dbg_read_event: return at once when nothing is pending.
constexpr EventMask kNoWait = 0x100;

InputEvent& dbg_current_event();

// The last event read, but with the state of both buttons in its kind.
InputEvent dbg_input_state();

// Makes the next event of the classes the current one. Null when there is none and the mask has kNoWait, and before
// the COMMAND window exists.
InputEvent* dbg_read_event(EventMask mask);

// Waits for the next event of the classes, and returns it consumed.
InputEvent& dbg_take_event(EventMask classes);

// The current event unless it has been consumed, else the next of any class.
InputEvent& dbg_unconsumed_event();

// After a press: waits for the release. True, with the release consumed, when it comes on the same cell. A key ends the
// wait too, and is left unconsumed.
bool dbg_await_click();

// Consumes the current event and forgets what is pending in these classes: typed-ahead keys, and buttons that were
// pressed or released before the call.
void dbg_set_event_mask(EventMask classes);

constexpr bool is_printable_key(Key key)
{
    return key >= ' ' && key <= '~';
}

// The letter or digit of an Alt key; 0 for other keys.
char dbg_alt_key_letter(Key key);

} // namespace kaldran::debugger
