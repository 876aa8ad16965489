/*
 * Polls the console for keys and mouse states and turns them into one current event, which callers
 * share by reference, so each new read changes what they hold. dbg_read_event tries the keyboard
 * before the mouse and marks what it finds as unconsumed; whoever handles the event sets the mark,
 * and dbg_unconsumed_event reads on only after that. Mouse events are found by comparing the
 * console's state with the buttons and position last reported, so that record must be kept up to
 * date.
 */
#include "debugger/shell/ui/events.h"

#include "debugger/shell/console/console.h"
#include "debugger/shell/settings/hooks.h"
#include "debugger/shell/ui/command_window.h"
#include "platform/key_words.h"

#include <array>
#include <string_view>

namespace kaldran::debugger {
namespace {

struct Button {
    unsigned bit; // in a MouseState
    EventMask press;
    EventMask release;
    EventMask drag;
    bool down = false; // as last reported

    // Asking for any of a button's events asks for all three.
    bool selected_by(EventMask mask) const { return (mask & (press | release | drag)) != 0; }
};

struct EventReader {
    InputEvent current;
    std::array<Button, 2> buttons = {{
        {kLeftButton, EV_LEFT_DOWN, EV_LEFT_UP, EV_LEFT_DRAG},
        {kRightButton, EV_RIGHT_DOWN, EV_RIGHT_UP, EV_RIGHT_DRAG},
    }};
};

EventReader reader;

struct KeyboardRow {
    int first_scan_code; // with Alt held
    std::string_view letters;
};

// The scan codes in a row run on without gaps, so a letter's place is its code minus the first
// one.
constexpr KeyboardRow kKeyboardRows[] = {
    {0x10, "QWERTYUIOP"},
    {0x1E, "ASDFGHJKL"},
    {0x2C, "ZXCVBNM"},
    {0x78, "1234567890-="},
};

// Characters are whatever the line editor wants, whichever window is active.
EventMask key_class(Key key)
{
    // Control codes up to the blank also count as characters. Key 0 and codes past '~' are EV_KEY,
    // apart from these three.
    const bool for_editor = key == kKeyShiftTab || key == kKeyInsert || key == kKeyDelete;
    return (key != 0 && key <= '~') || for_editor ? EV_CHAR : EV_KEY;
}

// What is typed after a click is meant for the field that was clicked, however soon it follows.
bool read_key_event()
{
    // When the mouse came first the key stays queued, so that read_mouse_event gets its turn in
    // dbg_read_event.
    if (!con_peek_key() || con_mouse_precedes_key())
        return false;
    InputEvent& event = reader.current;
    event.key = con_read_key();
    event.kind = key_class(event.key);
    return true;
}

EventMask button_event(Button& button, const MouseState& mouse)
{
    const bool down = (mouse.buttons & button.bit) != 0;
    if (down != button.down) {
        button.down = down;
        return down ? button.press : button.release;
    }
    // Compared with the last stored position, so holding a button still gives no events. Going
    // from column 10 to 11 gives one drag, and the next needs another move.
    const bool moved = mouse.row != reader.current.row || mouse.column != reader.current.column;
    return down && moved ? button.drag : 0;
}

bool read_mouse_event(EventMask mask)
{
    const MouseState mouse = con_mouse_read();
    // One event is returned per call, the left button's first. If both buttons changed, the right
    // one's record is untouched and the next read reports it.
    for (Button& button : reader.buttons) {
        const EventMask kind = button.selected_by(mask) ? button_event(button, mouse) : 0;
        if (kind != 0) {
            reader.current = {.kind = kind, .key = reader.current.key, .column = mouse.column, .row = mouse.row};
            return true;
        }
    }
    return false;
}

} // namespace

InputEvent& dbg_current_event()
{
    return reader.current;
}

InputEvent dbg_input_state()
{
    InputEvent state = reader.current;
    state.kind = 0;
    // Each button adds exactly one bit, from its last reported state: left held and right up gives
    // EV_LEFT_DOWN | EV_RIGHT_UP.
    for (const Button& button : reader.buttons)
        state.kind |= button.down ? button.press : button.release;
    return state;
}

InputEvent* dbg_read_event(EventMask mask)
{
    if (cmd_window() == nullptr)
        return nullptr;
    for (;;) {
        dbg_hook_poll();
        if (((mask & kKeyEvents) != 0 && read_key_event()) || read_mouse_event(mask)) {
            reader.current.consumed = false;
            return &reader.current;
        }
        if ((mask & kNoWait) != 0)
            return nullptr;
        cmd_log_flush();
        con_idle();
    }
}

InputEvent& dbg_take_event(EventMask classes)
{
    dbg_read_event(classes);
    reader.current.consumed = true;
    // The pointer from dbg_read_event may be null, so the stored event is returned instead; if
    // nothing was read, that is the previous one.
    return reader.current;
}

InputEvent& dbg_unconsumed_event()
{
    if (reader.current.consumed)
        dbg_read_event(kAllEvents);
    return reader.current;
}

bool dbg_await_click()
{
    // A copy, because each read overwrites reader.current.
    const InputEvent press = reader.current;
    InputEvent& event = reader.current;
    do
        dbg_read_event(kAllEvents);
    while (event.is(kPressEvents | kDragEvents));
    event.consumed = event.is(kReleaseEvents);
    // The position alone would not do: a key event keeps the mouse's last cell and could match the
    // press.
    return event.consumed && event.row == press.row && event.column == press.column;
}

void dbg_set_event_mask(EventMask classes)
{
    if (cmd_window() == nullptr)
        return;
    reader.current.consumed = true;
    // Piped keys stay queued, since emptying the queue would throw away input meant for later
    // reads.
    if ((classes & kKeyEvents) != 0 && !con_keys_are_piped()) {
        while (con_peek_key())
            con_read_key();
        reader.current.key = 0;
    }
    if ((classes & kMouseEvents) != 0) {
        const MouseState mouse = con_mouse_read();
        // Taking the present state as already reported leaves no difference to report. A button
        // held now gives no press, but its later release still counts.
        for (Button& button : reader.buttons)
            button.down = (mouse.buttons & button.bit) != 0;
    }
}

bool dbg_poll_abort(EventMask classes, std::uint16_t key, std::string_view message)
{
    bool abort = false;
    // A piped key other than the awaited one is left for its proper reader; only Escape can then
    // still come from the terminal.
    if (con_keys_are_piped() && con_peek_key() != key) {
        abort = key == kKeyEscape && con_escape_on_terminal();
    } else {
        InputEvent* event = dbg_read_event(classes | kNoWait);
        if (event == nullptr)
            return false;
        event->consumed = true;
        // A key aborts only if it is the awaited one, and none does when key is 0. Any other key
        // read here is consumed all the same.
        abort = event->is(kKeyEvents) ? key != 0 && event->key == key : event->is(classes);
    }
    if (abort && !message.empty())
        cmd_print(ERROR_MSG, message);
    return abort;
}

char dbg_alt_key_letter(Key key)
{
    for (const KeyboardRow& row : kKeyboardRows) {
        // Scan code 0x1F lies 15 past the first row's start, beyond its 10 letters, but 1 past
        // 0x1E, which gives 'S'. The difference can be negative, hence the signed comparison.
        const int place = key_scan_code(key) - row.first_scan_code;
        if (place >= 0 && place < std::ssize(row.letters))
            return row.letters[place];
    }
    return 0;
}

} // namespace kaldran::debugger
