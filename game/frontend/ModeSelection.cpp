#include "game/frontend/ModeSelection.h"

#include "engine/store/ProfileStore.h"
#include "engine/ui/Text.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

void ModeSelection::ModesLockingUnlocking() {
    using K = ProfileKeys;
    if (ProfileStore::GetInt(K::JungleLevels) >= 5) ProfileStore::SetInt(K::SnowMode, 1);
    if (ProfileStore::GetInt(K::SnowLevels) >= 5) ProfileStore::SetInt(K::DessertMode, 1);
    // Locks are only ever taken away; the scene shows them until then.
    if (ProfileStore::GetInt(K::SnowMode) == 1 && snowModeLock) snowModeLock->SetActive(false);
    if (ProfileStore::GetInt(K::DessertMode) == 1 && dessertModeLock) dessertModeLock->SetActive(false);
}

void ModeSelection::SnowModeLockPannel() {
    // Snow opens after five Jungle levels, and the notice says so.
    Notify("Play 5 Levels of Jungle Mode to Unlock");
}

void ModeSelection::DessertModeLockPannel() { Notify("Play 5 Levels of Snow Mode to Unlock"); }

void ModeSelection::Notify(std::string_view message) {
    if (modeLockPannelText) modeLockPannelText->text = message;
    if (modeLockPannelNotify) modeLockPannelNotify->SetActive(true);
}

void ModeSelection::modeLockPannelBack() {
    if (modeLockPannelNotify) modeLockPannelNotify->SetActive(false);
}

}  // namespace haulage
