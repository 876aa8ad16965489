/*
 * Gives the host test its access to the mailbox, its timed waits and its way to fail. Reads and
 * writes turn a word's position into an address in the mapped window, and the functions for
 * several words walk on from there. A failed check throws FailedCheck, which the caller must
 * catch.
 */
#include "boardtest/host_test_link.h"

#include "boards/console/tick_helpers.h"

namespace kaldran::boardtest {
namespace {

constexpr auto kRestBetweenLooks = std::chrono::microseconds(500);

// The enumerator's value is the word's index: Result is 4, so it lies four words behind Ready0.
AdapterAddress place_of(const HostTestLink& link, HostTestMailbox word)
{
    return link.mailbox + static_cast<std::uint32_t>(word) * kBytesPerWord;
}

// After Data3 this gives a value without a name. fill and holds may step there after their last
// value, but do not access it.
HostTestMailbox after(HostTestMailbox word)
{
    return HostTestMailbox{static_cast<std::uint32_t>(word) + 1};
}

} // namespace

void check(bool condition, std::string_view message)
{
    if (!condition)
        throw FailedCheck{message};
}

void check(boards::BoardStatus status, std::string_view message)
{
    check(ok(status), message);
}

bool holds_within(double seconds, const std::function<bool()>& condition)
{
    return boards::tick_wait_until(seconds, condition, kRestBetweenLooks);
}

std::uint32_t HostTestLink::read(HostTestMailbox word) const
{
    return api.bus.read32(place_of(*this, word));
}

void HostTestLink::write(HostTestMailbox word, std::uint32_t value) const
{
    api.bus.write32(place_of(*this, word), value);
}

void HostTestLink::fill(HostTestMailbox first, std::initializer_list<std::uint32_t> values) const
{
    for (const std::uint32_t value : values) {
        write(first, value);
        first = after(first);
    }
}

// Reads word by word and stops at the first difference, so it is no snapshot: the partner should
// have finished writing before the call.
bool HostTestLink::holds(HostTestMailbox first, std::initializer_list<std::uint32_t> values) const
{
    for (const std::uint32_t value : values) {
        if (read(first) != value)
            return false;
        first = after(first);
    }
    return true;
}

bool HostTestLink::keeps(HostTestMailbox word, std::uint32_t value) const
{
    write(word, value);
    return read(word) == value;
}

bool HostTestLink::sb_error() const
{
    return set_or_unreadable(k3x_sb_error(api));
}

void HostTestLink::check_no_sb_error() const
{
    check(!sb_error(), "SB error");
}

} // namespace kaldran::boardtest
