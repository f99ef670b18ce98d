#include "menu/shop/ShopLinks.h"

#include "menu/shop/ShopManager.h"
#include "platform/core/Debug.h"
#include "platform/math/NumberFormat.h"
#include "platform/ui/Text.h"
#include "progress/SaveManager.h"
#include "run/GameplayLinks.h"

namespace af::shop {

namespace {

// The menu scene always holds the store; a shop without one buys nothing rather than write coins
// nobody keeps, and says so once.
SaveManager* Store() {
    SaveManager* save = SaveManager::GetInstance();
    static bool told = false;
    if (!save && !told) {
        told = true;
        Debug::Log("Shop: no saved progress store; the balance reads 0 and nothing can be bought");
    }
    return save;
}

}  // namespace

int Coins() {
    const SaveManager* save = Store();
    return save ? save->coins() : 0;
}

void SetCoins(int coins) {
    if (SaveManager* save = Store()) save->set_coins(coins);
}

int HighestLevelPlayed() {
    const SaveManager* save = Store();
    return save ? save->highestLevelPlayed() : 1;
}

int HighestLevelPlayable() {
    const SaveManager* save = Store();
    return save ? save->highestLevelPlayable() : 1;
}

void ShowCoins() {
    if (ShopManager* s = ShopManager::instance.get()) gameplay::SetText(s->coinsOwnedText, FormatN0(Coins()));
}

void PlayButtonSound() { gameplay::PlaySound(Sound::ButtonClick); }

}  // namespace af::shop
