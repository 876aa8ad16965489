// Installing signal handlers and keeping them out. For the platform layer's own use.
#pragma once

#include <csignal>

namespace kaldran {

using SignalAction = struct sigaction;

SignalAction signal_action(int number);

// Both return the action that they replace. No other signal interrupts a handler.
SignalAction set_signal_handler(int number, void (*handler)(int), int flags = SA_RESTART);
SignalAction set_signal_handler(int number, void (*handler)(int, siginfo_t*, void*), int flags = 0);

void restore_signal_action(int number, const SignalAction& action);

// While it lives, signals wait. It may be used in a signal handler.
class HeldSignals {
public:
    HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    ~HeldSignals();

private:
    sigset_t before_{};
};

// While it lives, the signal is ignored.
class IgnoredSignal {
public:
    explicit IgnoredSignal(int number) : number_(number), before_(set_signal_handler(number, SIG_IGN)) {}
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;
    ~IgnoredSignal() { restore_signal_action(number_, before_); }

private:
    int number_;
    SignalAction before_;
};

} // namespace kaldran
