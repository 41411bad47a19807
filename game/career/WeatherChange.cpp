#include "game/career/WeatherChange.h"

#include "engine/physics/Collider.h"
#include "game/career/GameManager.h"

namespace haulage {

void WeatherChange::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    Transform* marker = transform().parent();
    // Several of the truck's colliders may enter in one step: the zone acts once.
    if (marker && !marker->gameObject().activeSelf()) return;
    if (GameManager* gm = GameManager::instance) gm->WeatherChange();
    if (marker) marker->gameObject().SetActive(false);
}

}  // namespace haulage
