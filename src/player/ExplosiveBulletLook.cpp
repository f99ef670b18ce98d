/*
 * Swaps the sprite once, in Start; if the bullet, renderer or sprite is missing, the picture stays
 * unchanged.
 */
#include "player/ExplosiveBulletLook.h"

#include "player/BulletBehaviour.h"

namespace af {

void ExplosiveBulletLook::Start() {
    const bulletBehaviour* bullet = GetComponent<bulletBehaviour>();
    SpriteRenderer* sr = picture.get();
    if (bullet && sr && bullet->doExplosion && explosiveSprite) sr->sprite = explosiveSprite;
}

}  // namespace af
