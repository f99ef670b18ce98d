#pragma once
// An object template: a named recipe that builds a fresh object tree, plus edits that code may make to
// the template at run time (recolouring an effect, say); every later instance gets those edits.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace af {

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(builder_); }

    // Changes every component T found in instances made from now on. An edit under the same key replaces
    // the earlier one, so recolouring a template again does not pile up edits.
    template <class T>
    void Edit(const std::string& key, std::function<void(T&)> change) {
        Apply apply = [change](GameObject& root) {
            for (T* t : root.GetComponentsInChildren<T>(true)) change(*t);
        };
        for (auto& e : edits_)
            if (e.key == key) {
                e.apply = std::move(apply);
                return;
            }
        edits_.push_back({key, std::move(apply)});
    }

    // Used by Engine::Instantiate.
    void BuildInto(GameObject& root) const {
        builder_(root);
        for (auto& e : edits_) e.apply(root);
    }

private:
    using Apply = std::function<void(GameObject&)>;
    struct EditEntry {
        std::string key;
        Apply apply;
    };
    std::string name_;
    Builder builder_;
    std::vector<EditEntry> edits_;
};

using PrefabRef = std::shared_ptr<Prefab>;

}  // namespace af
