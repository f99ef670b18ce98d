#pragma once
// On every coin: what it is worth and whether it can still be taken. The coin's first child is its
// visible part, hidden when it is collected.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace af {

class CoinValue : public Component {
public:
    Ref<ParticleSystem> coinEffect;  // played on pickup
    int coinValue = 1;
    bool canTake = true;  // false once collected, for the half second before the coin is removed
};

}  // namespace af
