// KHOSTTEST's side of the mailbox that it shares with its partner on the DSP (dsp/hosttest.asm).
#pragma once

#include "boards/access/k3x.h"

#include <functional>
#include <initializer_list>
#include <string_view>

namespace kaldran::boardtest {

constexpr ByteAddress kHostTestMailboxAddress{0x100};

// The words, in their order.
enum class HostTestMailbox : std::uint32_t { Ready0, Ready1, Command, Handshake, Result, Data0, Data1, Data2, Data3 };

// Ends the test. The message is empty where the K3X-API's status says it all.
struct FailedCheck {
    std::string_view message;
};

void check(bool condition, std::string_view message = {});
void check(boards::BoardStatus status, std::string_view message = {});

// Asks `condition` until it holds or the time is over.
bool holds_within(double seconds, const std::function<bool()>& condition);

struct HostTestLink {
    boards::K3xApiState& api;
    AdapterAddress mailbox;

    std::uint32_t read(HostTestMailbox word) const;
    void write(HostTestMailbox word, std::uint32_t value) const;

    // For the words from `first` on, in rising order.
    void fill(HostTestMailbox first, std::initializer_list<std::uint32_t> values) const;
    bool holds(HostTestMailbox first, std::initializer_list<std::uint32_t> values) const;

    // Writes the value and reads it back.
    bool keeps(HostTestMailbox word, std::uint32_t value) const;

    // True also when the flag cannot be read.
    bool sb_error() const;
    void check_no_sb_error() const;
};

} // namespace kaldran::boardtest
