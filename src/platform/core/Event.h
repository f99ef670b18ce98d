#pragma once
// A plain subscriber list: subscribe, unsubscribe (removes one matching subscription), raise in
// subscription order. A subscriber bound to an object is skipped and dropped once that object is gone,
// so no handler ever runs for a removed component. Changes made during a raise apply from the next raise.
//
// A routine can wait for the next raise: `co_await onSomething.NextRaise()` (its value is the raise's
// argument, or a tuple of them when there are several). The wait subscribes once; the routine resumes in
// the routines pass after the raise; stopping the routine drops the subscription.
//
// An event whose handlers grant something (a reward, a payout) is made with Duplicates::Ignored: a
// handler subscribed again while still subscribed then runs once, and one unsubscribe removes it.
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace af {

enum class Duplicates { Allowed, Ignored };

template <class... Args>
class Event {
public:
    Event() = default;
    explicit Event(Duplicates duplicates) : duplicates_(duplicates) {}

    // Binds a member function of an object (a component, usually).
    template <class C>
    void Subscribe(C* target, void (C::*method)(Args...)) {
        if (duplicates_ == Duplicates::Ignored && Contains(target, KeyOf(method))) return;
        Subscription s;
        s.token = static_cast<const Object*>(target)->token();
        s.target = target;
        s.key = KeyOf(method);
        s.call = [target, method](Args... args) { (target->*method)(args...); };
        subs_.push_back(std::move(s));
    }
    template <class C>
    void Unsubscribe(C* target, void (C::*method)(Args...)) {
        RemoveFirst(target, KeyOf(method));
    }
    // A free function (or static member).
    void Subscribe(void (*fn)(Args...)) {
        if (duplicates_ == Duplicates::Ignored && Contains(nullptr, KeyOf(fn))) return;
        Subscription s;
        s.key = KeyOf(fn);
        s.call = fn;
        subs_.push_back(std::move(s));
    }
    void Unsubscribe(void (*fn)(Args...)) { RemoveFirst(nullptr, KeyOf(fn)); }
    // Any callable, kept while `owner` lives (no owner: for the list's life). The handler of a record
    // or a value that is not an object itself is bound this way. Unsubscribe with the returned id.
    using HandlerId = unsigned long;
    // (A name of its own: a lambda without captures would fit both this and the function overload.)
    HandlerId SubscribeCallable(std::function<void(Args...)> handler, const Object* owner = nullptr) {
        Subscription s;
        if (owner) s.token = owner->token();
        s.id = ++lastId_;
        s.call = std::move(handler);
        subs_.push_back(std::move(s));
        return lastId_;
    }
    void Unsubscribe(HandlerId id) {
        std::erase_if(subs_, [id](const Subscription& s) { return s.id == id; });
    }

    // Awaited by a routine: subscribes when the routine suspends and wakes it on the next raise. It lives
    // in the routine's frame, so its own token tells the list whether it still waits (the routine may be
    // stopped, or the event may go first: neither side points at the other once it is gone).
    class Raised {
    public:
        explicit Raised(Event& event) : event_(&event) {}
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;
        ~Raised() {
            if (token_) token_->alive = false;
        }
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) {
            auto& p = h.promise();
            p.waitKind = WaitKind::Signal;
            token_ = std::make_shared<LivenessToken>();
            Subscription s;
            s.token = token_;
            s.target = this;
            s.call = [this, scheduler = p.scheduler, slot = p.slot, generation = p.generation](Args... args) {
                values_.emplace(args...);
                token_->alive = false;  // one raise only
                scheduler->Wake(slot, generation);
            };
            event_->subs_.push_back(std::move(s));
        }
        auto await_resume() {
            if constexpr (sizeof...(Args) == 0)
                return;
            else if constexpr (sizeof...(Args) == 1)
                return std::get<0>(std::move(*values_));
            else
                return std::move(*values_);
        }

    private:
        Event* event_;
        std::shared_ptr<LivenessToken> token_;
        std::optional<std::tuple<std::decay_t<Args>...>> values_;
    };
    Raised NextRaise() { return Raised(*this); }

    void Raise(Args... args) {
        Prune();
        // Snapshot so that handlers may subscribe and unsubscribe freely.
        std::vector<Subscription> snapshot = subs_;
        for (auto& s : snapshot) {
            if (s.token && !s.token->alive) continue;
            s.call(args...);
        }
    }
    size_t subscriberCount() {
        Prune();
        return subs_.size();
    }
    void Clear() { subs_.clear(); }

private:
    struct Key {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    template <class M>
    static Key KeyOf(M m) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &m, sizeof(M));
        return k;
    }
    struct Subscription {
        std::shared_ptr<LivenessToken> token;
        const void* target = nullptr;
        Key key;
        HandlerId id = 0;  // callable subscriptions only
        std::function<void(Args...)> call;
    };
    bool Contains(const void* target, const Key& key) {
        Prune();
        for (const Subscription& s : subs_)
            if (s.target == target && s.key == key) return true;
        return false;
    }
    void RemoveFirst(const void* target, const Key& key) {
        Prune();
        for (auto it = subs_.begin(); it != subs_.end(); ++it)
            if (it->target == target && it->key == key) {
                subs_.erase(it);
                return;
            }
    }
    void Prune() {
        std::erase_if(subs_, [](const Subscription& s) { return s.token && !s.token->alive; });
    }
    std::vector<Subscription> subs_;
    Duplicates duplicates_ = Duplicates::Allowed;
    HandlerId lastId_ = 0;
};

}  // namespace af
