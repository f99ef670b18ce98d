#pragma once
// The holder of a volley: an enemy gun clones one object, whose children are the bullets of the ring.
// As soon as it is made the holder lets each bullet go on its own (so a bullet is a plain object, as
// cheap to move and test as any) and removes itself.
#include "platform/core/Component.h"

namespace af {

class EnemyVolley : public Component {
public:
    void Awake() override;
};

}  // namespace af
