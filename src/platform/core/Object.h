#pragma once
// Base of everything a scene owns. Each object carries a shared liveness token, so weak references
// (Ref<T>) can tell that their target is gone without touching freed memory.
#include <memory>
#include <string>

namespace af {

struct LivenessToken {
    bool alive = true;
};

class Object {
public:
    Object() : token_(std::make_shared<LivenessToken>()) {}
    virtual ~Object() { token_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LivenessToken>& token() const { return token_; }
    bool IsAlive() const { return token_->alive; }

private:
    friend class Engine;
    // Marks the object as removed while its memory still exists (during the removal pass).
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LivenessToken> token_;
};

}  // namespace af
