#pragma once
// One change in the set of overlapping trigger pairs found by a physics step.

namespace af::physics {

struct TriggerEvent {
    enum Kind { Enter, Leave };
    Kind kind = Enter;
    // User pointers of the two proxies; `a` belongs to the proxy created first. For a proxy
    // destroyed since the last step, its pointer is still the one given to Create: the caller
    // decides whether that object may still be told.
    void* a = nullptr;
    void* b = nullptr;
};

}  // namespace af::physics
