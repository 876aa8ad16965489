/*
 * Feeds a window procedure from three sources: the queue, the display's events and the timers.
 * When the queue is empty, fill_queue adds a paint message or one event turned into a message by
 * message_for; PeekMessage takes from the front and looks at the timers only if nothing is there.
 * The caller passes the message to TranslateMessage, which may put a character message in front of
 * the queue, and then to DispatchMessage. The queue, timers, key modifiers and procedure all live
 * in the shared desktop state.
 */
#include "platform/desktop/messages.h"

#include "platform/desktop/desktop_state.h"

#include <algorithm>

namespace kaldran::desktop {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Bounds the wait when no timer is set, so WaitMessage can return with nothing pending and its
// caller has to loop.
constexpr auto kLongestSleep = 250ms;

// In the order of MouseAction.
constexpr MessageId kMouseMessages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP};

// Without Alt a key's character depends on the layout, and follows in an event of its own.
Message message_for(const KeyEvent& key)
{
    desktop_state().modifiers = key.modifiers;
    const bool alt = (key.modifiers & kAltHeld) != 0;
    if (!alt && key.scan_code != kScanF10)
        return {.id = key.down ? WM_KEYDOWN : WM_KEYUP, .scan_code = key.scan_code};
    // No text event follows these keys, so the character travels here for TranslateMessage to turn
    // into WM_SYSCHAR.
    return {.id = key.down ? WM_SYSKEYDOWN : WM_SYSKEYUP, .scan_code = key.scan_code, .character = key.character};
}

Message message_for(const TextEvent& text)
{
    desktop_state().modifiers = text.modifiers;
    // The scan code stays 0, and TranslateMessage makes the WM_CHAR from this.
    return {.id = WM_KEYDOWN, .character = text.character};
}

Message message_for(const MouseEvent& mouse)
{
    return {kMouseMessages[static_cast<int>(mouse.action)], mouse.x, mouse.y};
}

Message message_for(const FocusEvent& focus)
{
    return {focus.gained ? WM_SETFOCUS : WM_KILLFOCUS};
}

Message message_for(const ResizeEvent& resize)
{
    return {WM_SIZE, resize.size.width, resize.size.height};
}

Message message_for(const CloseEvent& /*close*/)
{
    return {WM_CLOSE};
}

// Gives an empty queue its next message, if there is one within `patience`. The queue never holds the messages of two
// keys, which is what keeps GetKeyState true to the message in hand.
void fill_queue(Desktop& state, std::chrono::milliseconds patience)
{
    // Without a procedure, before CreateWindow or after WM_DESTROY, the display is not touched;
    // before the first window it may not exist.
    if (!state.messages.empty() || !state.procedure)
        return;
    // Painting goes ahead of input. The flag is not cleared here, so a procedure that handles
    // WM_PAINT without reaching BeginPaint gets it again and again, and no input.
    if (state.invalid)
        state.messages.push_back({WM_PAINT});
    else if (const std::optional<WindowEvent> event = state.display->next_event(patience))
        state.messages.push_back(std::visit([](const auto& what) { return message_for(what); }, *event));
}

// The pointer leads into the vector of timers, so it holds only until SetTimer or KillTimer
// changes that.
Timer* earliest_timer(Desktop& state)
{
    const auto earliest = std::ranges::min_element(state.timers, {}, &Timer::due);
    return earliest == state.timers.end() ? nullptr : &*earliest;
}

} // namespace

std::optional<Message> PeekMessage()
{
    Desktop& state = desktop_state();
    fill_queue(state, 0ms);
    if (!state.messages.empty()) {
        const Message oldest = state.messages.front();
        state.messages.pop_front();
        return oldest;
    }
    Timer* const timer = earliest_timer(state);
    const Clock::time_point now = Clock::now();
    if (!timer || now < timer->due)
        return std::nullopt;
    // Counted from now and not from the missed time, so late ticks do not pile up: a 50 ms timer
    // that is looked at 120 ms late gives one message, and the next is due 50 ms from now.
    timer->due = now + timer->interval;
    return Message{WM_TIMER};
}

void WaitMessage()
{
    Desktop& state = desktop_state();
    const Timer* timer = earliest_timer(state);
    // Rounded up, because a timer due in 0.4 ms would otherwise give a wait of 0 and have the
    // caller spin. An overdue timer gives a negative time, which is raised to 0 below.
    const auto patience =
        timer ? std::chrono::ceil<std::chrono::milliseconds>(timer->due - Clock::now()) : kLongestSleep;
    fill_queue(state, std::max(patience, 0ms));
}

void TranslateMessage(const Message& message)
{
    if (message.character == 0 || (message.id != WM_KEYDOWN && message.id != WM_SYSKEYDOWN))
        return;
    Message typed = message;
    typed.id = message.id == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // In front, so that the character comes before anything already queued.
    desktop_state().messages.push_front(typed);
}

void DispatchMessage(const Message& message)
{
    if (desktop_state().procedure)
        desktop_state().procedure(message);
}

bool GetKeyState(KeyModifier key)
{
    return (desktop_state().modifiers & key) != 0;
}

bool SetTimer(int timer, std::chrono::milliseconds interval)
{
    // Setting a running timer again restarts it with the new interval. Because the old one goes
    // first, this works even when all 16 are taken.
    KillTimer(timer);
    std::vector<Timer>& timers = desktop_state().timers;
    if (timers.size() == kMostTimers)
        return false;
    timers.push_back({timer, interval, Clock::now() + interval});
    return true;
}

void KillTimer(int timer)
{
    std::erase_if(desktop_state().timers, [&](const Timer& each) { return each.id == timer; });
}

bool keys_are_piped()
{
    return desktop_state().display->keys_are_piped();
}

bool messages_ended()
{
    // Messages still queued count as input, so the end is reported only after they are taken. The
    // display must exist by now.
    const Desktop& state = desktop_state();
    return state.messages.empty() && state.display->input_ended();
}

} // namespace kaldran::desktop
