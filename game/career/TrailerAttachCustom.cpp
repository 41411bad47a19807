#include "game/career/TrailerAttachCustom.h"

#include "engine/physics/Collider.h"
#include "game/career/GameManager.h"

namespace haulage {

void TrailerAttachCustom::OnTriggerEnter(Collider& other) {
    // Only the truck's coupling point couples; its body, wheels and traffic do not.
    GameObject& entering = other.gameObject();
    if (entering.tag != "TrailerAttachPoint") return;
    if (GameManager* gm = GameManager::instance) gm->AttachTrailer(tps_TrailerDistance, tps_TrailerHeight, &entering);
}

}  // namespace haulage
