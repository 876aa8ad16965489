#include "debugger/shell/console/windows/input_queues.h"

#include "platform/allocation.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <utility>

namespace kaldran::debugger {
namespace {

using namespace desktop;

// Counts the entries of both queues, which gives their order.
std::atomic<std::uint64_t> arrivals;
std::atomic<bool> stirred;

// Nodes are reused, so steady typing or mouse movement allocates nothing.
template <typename Value>
class Queue {
public:
    struct Entry {
        Value value;
        std::uint64_t arrival;
    };

    std::optional<Entry> oldest() const { return entries_.empty() ? std::nullopt : std::optional(entries_.front()); }

    void put(Value value)
    {
        if (spare_.empty() && !try_allocating([this] { spare_.emplace_back(); }))
            return;
        spare_.front() = {value, ++arrivals};
        entries_.splice(entries_.end(), spare_, spare_.begin());
        stirred = true;
    }

    std::optional<Value> take()
    {
        if (entries_.empty())
            return std::nullopt;
        spare_.splice(spare_.begin(), entries_, entries_.begin());
        stirred = true;
        return spare_.front().value;
    }

private:
    std::list<Entry> entries_;
    std::list<Entry> spare_;
};

std::mutex keys_mutex;
Queue<Key> keys;

struct Mouse {
    Queue<MouseState> states;
    MouseState last_queued;
    MouseState last_read;
    CellBlock range{0, 0, kMaxScreenRows, kMaxScreenColumns};
} mouse;

std::optional<Queue<Key>::Entry> oldest_key()
{
    const std::scoped_lock lock(keys_mutex);
    return keys.oldest();
}

unsigned buttons_after(MessageId message, unsigned buttons)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        return buttons | kLeftButton;
    case WM_LBUTTONUP:
        return buttons & ~kLeftButton;
    case WM_RBUTTONDOWN:
        return buttons | kRightButton;
    case WM_RBUTTONUP:
        return buttons & ~kRightButton;
    case WM_KILLFOCUS:
        return 0;
    default:
        return buttons;
    }
}

} // namespace

void con_keyq_init()
{
    const std::scoped_lock lock(keys_mutex);
    keys = {};
}

void con_keyq_put(Key key)
{
    const std::scoped_lock lock(keys_mutex);
    keys.put(key);
}

std::optional<Key> con_keyq_peek()
{
    const auto key = oldest_key();
    return key ? std::optional(key->value) : std::nullopt;
}

std::optional<Key> con_keyq_get()
{
    const std::scoped_lock lock(keys_mutex);
    return keys.take();
}

bool con_keyq_empty()
{
    return !oldest_key();
}

void con_mouse_queue_new()
{
    mouse = {};
}

void con_mouse_queue_put(MouseState state)
{
    mouse.states.put(state);
    mouse.last_queued = state;
}

std::optional<MouseState> con_mouse_queue_get()
{
    const std::optional<MouseState> state = mouse.states.take();
    mouse.last_read = state.value_or(mouse.last_read);
    return state;
}

bool con_mouse_queue_empty()
{
    return !mouse.states.oldest();
}

MouseState con_mouse_last_read()
{
    return mouse.last_read;
}

bool con_mouse_queue_leads()
{
    const auto key = oldest_key();
    const auto state = mouse.states.oldest();
    return key && state && state->arrival < key->arrival;
}

bool con_queues_stirred()
{
    return stirred.exchange(false);
}

void con_mouse_clip_to(CellBlock range)
{
    mouse.range = range;
}

bool con_mouse_clip(MouseState& state)
{
    const CellBlock& range = mouse.range;
    const MouseState clipped{state.buttons, std::clamp(state.column, range.left, range.left + range.columns - 1),
                             std::clamp(state.row, range.top, range.top + range.rows - 1)};
    return std::exchange(state, clipped) == clipped;
}

void con_mouse_message(const Message& message, int cell_width, int cell_height)
{
    MouseState state = mouse.last_queued;
    state.buttons = buttons_after(message.id, state.buttons);
    if (message.id != WM_KILLFOCUS) {
        state.column = message.x / cell_width;
        state.row = message.y / cell_height;
    }
    con_mouse_clip(state);
    // Most movements stay within a cell.
    if (state != mouse.last_queued)
        con_mouse_queue_put(state);
}

} // namespace kaldran::debugger
