#pragma once
// A game object's tag: a name that says what kind of thing it is ("Enemy", "Coin"...), read by collision
// handlers and by searches for every object of a kind. It reads and compares like a string; assigning it
// tells the object's engine, which keeps the objects of each tag in a list of their own, so a search
// for one kind visits only those instead of every object in the scene.
#include <iosfwd>
#include <string>
#include <string_view>

namespace af {

class GameObject;

class ObjectTag {
public:
    explicit ObjectTag(GameObject* owner) : owner_(owner) {}
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& other) { return *this = other.value_; }
    ObjectTag& operator=(std::string value);
    ObjectTag& operator=(const char* value) { return *this = std::string(value); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }

    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.value_ == b.value_; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& tag);

private:
    friend class Engine;
    GameObject* const owner_;
    std::string value_ = "Untagged";
    int list_ = -1;  // the engine's list this object is in; -1 until the engine lists it
};

}  // namespace af
