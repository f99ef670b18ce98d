#include "platform/core/StopSignal.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace af::StopSignal {
namespace {

// Lock-free, so reading and writing it from a handler is safe.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) { received.store(signal, std::memory_order_relaxed); }

}  // namespace

void Install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Once caught, the handler gives way to the default, so a second Ctrl-C stops a stuck wind-down.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Received() { return received.load(std::memory_order_relaxed); }

int ExitCodeFor(int signal) { return 128 + signal; }

}  // namespace af::StopSignal
