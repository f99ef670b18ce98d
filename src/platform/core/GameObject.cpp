/*
 * Keeps three things in step: the object tree, the cached activity flags and the remembered
 * component answers. SetActive, SetParent and DetachChild all lead to RefreshActivity, which
 * carries a changed flag down the tree and tells the engine. Attach takes ownership of a component
 * before the engine registers and wakes it, while Remember and RememberLast fill the table that
 * the header's lookup templates read.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace af {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(engine) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActivity() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // then nothing below changes either
    // Stored before the loop because each child computes its own flag from this one.
    activeInHierarchy_ = now;
    engine_.NoteActivityChange();
    for (GameObject* child : children_) child->RefreshActivity();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
    // Runs even when a hidden parent had already made this object inactive and RefreshActivity
    // changed nothing.
    if (!active) StopRoutinesBelow();
}

void GameObject::StopRoutinesBelow() {
    for (auto& c : components_) c->StopAllRoutines();
    for (GameObject* child : children_) child->StopRoutinesBelow();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Read before detaching, since DetachChild clears the transform's parent.
    Vector3 worldPos = transform.position();
    float worldRot = transform.rotationZ();
    if (parent_) parent_->DetachChild(this);
    parent_ = newParent;
    transform.parent_ = parent_ ? &parent_->transform : nullptr;
    if (parent_) {
        parent_->children_.push_back(this);
        dontDestroyOnLoad = false;
    }
    RefreshActivity();
    if (worldPositionStays) {
        transform.SetPosition(worldPos);
        transform.SetRotationZ(worldRot);
    }
}

void GameObject::SetAsFirstSibling() {
    if (!parent_) return;
    std::vector<GameObject*>& siblings = parent_->children_;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    // Rotation keeps the other siblings in order: [A, B, this, C] becomes [this, A, B, C].
    if (at != siblings.end()) std::rotate(siblings.begin(), at, at + 1);
}

void GameObject::DetachChild(GameObject* child) {
    std::erase(children_, child);
    child->parent_ = nullptr;
    child->transform.parent_ = nullptr;
    child->RefreshActivity();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject = this;
    components_.push_back(std::move(component));
    known_.clear();  // an answer of "none", or of a later match, may be wrong now
    engine_.RegisterComponent(c);
    // Comes last, so Awake finds gameObject set and the component already in components_.
    engine_.AwakeComponent(c);
}

bool GameObject::IsLiveComponent(const Component* c) { return c->IsAlive(); }

const GameObject::Known& GameObject::Remember(const void* type, const void* found, const Component* owner,
                                              size_t at) const {
    // A raw pointer suffices: the component shares ownership of its token and stays in components_
    // as long as this object.
    const LivenessToken* alive = owner ? owner->token().get() : nullptr;
    const Known fresh{type, found, alive, static_cast<uint32_t>(at), kLastUnknown};
    for (Known& k : known_)
        if (k.type == type) {
            k = fresh;
            return k;
        }
    if (known_.empty()) known_.reserve(4);
    // May reallocate, so a reference returned earlier holds only until another type is remembered.
    known_.push_back(fresh);
    return known_.back();
}

void GameObject::RememberLast(const void* type, size_t at) const {
    for (Known& k : known_)
        if (k.type == type) {
            k.last = static_cast<uint32_t>(at);
            return;
        }
}

}  // namespace af
