// The keys and mouse states that the window has received and the debugger has not read yet. Neither queue has a limit;
// what there is no memory for is dropped. con_keyq_put may be called from any thread.
#pragma once

#include "debugger/shell/console/back_end.h"
#include "platform/desktop/messages.h"

namespace kaldran::debugger {

void con_keyq_init();
void con_keyq_put(Key key);
std::optional<Key> con_keyq_peek();
std::optional<Key> con_keyq_get();
bool con_keyq_empty();

// Empties the queue and starts from a mouse with no button down.
void con_mouse_queue_new();
void con_mouse_queue_put(MouseState state);
std::optional<MouseState> con_mouse_queue_get();
bool con_mouse_queue_empty();

// The state that con_mouse_queue_get gave last.
MouseState con_mouse_last_read();

// Whether the oldest mouse state came before the oldest key.
bool con_mouse_queue_leads();

// Whether either queue has gained or lost anything since this was last asked.
bool con_queues_stirred();

void con_mouse_clip_to(CellBlock range);

// Brings the position into the range, and returns whether it was inside.
bool con_mouse_clip(MouseState& state);

// Queues the state that a mouse message leads to. WM_KILLFOCUS releases the buttons, as no release will be heard of.
void con_mouse_message(const desktop::Message& message, int cell_width, int cell_height);

} // namespace kaldran::debugger
