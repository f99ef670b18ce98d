#include "platform/core/ObjectTag.h"

#include <ostream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace af {

ObjectTag& ObjectTag::operator=(std::string value) {
    if (value == value_) return *this;
    // Until its engine lists it (while the object is being made) there is no list to keep true.
    if (list_ < 0)
        value_ = std::move(value);
    else
        owner_->engine().Retag(*owner_, std::move(value));
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectTag& tag) { return out << tag.str(); }

}  // namespace af
