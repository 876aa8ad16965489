// The current error and the error stack.
#include "debugger/target/interface/handlers.h"
#include "platform/allocation.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

// An error for which there is no room is dropped.
void push(Target& target, const TargetError& error)
{
    // A dropped error does not set fatal either, because the flag is tied to what the stack holds.
    if (target.errors.size() >= kTargetErrorLimit || !try_allocating([&] { target.errors.push_back(error); }))
        return;
    if ((error.classes & TGT_ERRC_FATAL) != 0)
        target.fatal = true;
}

bool is_of_request(const TargetError& error, std::uint16_t request)
{
    if (request == kAnyRequest)
        return true;
    // Zero needs its own test, since a mask of 0 would match every error. Other codes match by
    // their bits: 0x10 also finds 0x30.
    return request == 0 ? error.request == 0 : (error.request & request) == request;
}

} // namespace

// A pending emulation error supplies the code and address, and the classes of both are joined: 0x8
// with a pending 0x80000000 gives 0x80000008. The request stays 0 until the error is pushed.
bool tgt_error_set(Target& target, TargetErrorCode code, std::uint32_t classes, std::uint32_t address)
{
    const EmuError pending = emu_take_error(target.emu);
    if (pending.code == TargetErrorCode::None)
        target.current_error = {code, classes, 0, address};
    else
        target.current_error = {pending.code, classes | pending.classes, 0, pending.address};
    return false;
}

void tgt_error_push(Target& target, TargetCode request)
{
    TargetError error = target.current_error;
    error.request = request;
    push(target, error);
}

void tgt_notice_push(Target& target, TargetCode request, TargetErrorCode code, std::uint32_t address)
{
    push(target, {code, TGT_ERRC_NOTICE, request, address});
}

const TargetError* tgt_error_find(const Target& target, std::uint16_t request, std::int16_t classes)
{
    // The sign is extended, so -1 selects every class including notices and fatal errors, while a
    // positive value reaches only the low 15 bits.
    const auto mask = static_cast<std::uint32_t>(std::int32_t{classes});
    const auto found = std::find_if(target.errors.rbegin(), target.errors.rend(), [&](const TargetError& error) {
        return is_of_request(error, request) && (error.classes & mask) != 0;
    });
    return found == target.errors.rend() ? nullptr : &*found;
}

void tgt_error_remove(Target& target, const TargetError* error)
{
    // Compares addresses, not contents, so a null pointer or one from elsewhere removes nothing.
    const auto found = std::ranges::find_if(target.errors, [error](const TargetError& held) { return &held == error; });
    if (found != target.errors.end())
        target.errors.erase(found);
    // The flag outlasts the removal of the fatal error itself until the stack is empty.
    if (target.errors.empty())
        target.fatal = false;
}

} // namespace kaldran::debugger
