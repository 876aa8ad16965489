/*
 * Installs, reads and restores signal handlers through sigaction, and blocks signals while a
 * HeldSignals exists. Both setters go through install, whose returned action is what
 * restore_signal_action takes to undo the change.
 */
#include "platform/host_signals.h"

namespace kaldran {
namespace {

SignalAction install(int number, SignalAction action, int flags)
{
    action.sa_flags = flags;
    sigfillset(&action.sa_mask);
    SignalAction before{};
    sigaction(number, &action, &before);
    return before;
}

} // namespace

SignalAction signal_action(int number)
{
    SignalAction action{};
    sigaction(number, nullptr, &action);
    return action;
}

SignalAction set_signal_handler(int number, void (*handler)(int), int flags)
{
    SignalAction action{};
    action.sa_handler = handler;
    return install(number, action, flags);
}

SignalAction set_signal_handler(int number, void (*handler)(int, siginfo_t*, void*), int flags)
{
    SignalAction action{};
    action.sa_sigaction = handler;
    // SA_SIGINFO makes the system call the three-argument form.
    return install(number, action, flags | SA_SIGINFO);
}

void restore_signal_action(int number, const SignalAction& action)
{
    sigaction(number, &action, nullptr);
}

HeldSignals::HeldSignals()
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
}

HeldSignals::~HeldSignals()
{
    // Puts back the saved mask instead of unblocking, so an inner hold leaves an outer one in
    // force.
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

} // namespace kaldran
