/*
 * Sets out the wood packs for the Jungle levels and moves them as a bundle or one by one. The
 * bundle way gives the packs a common parent and later frees them together; the single way takes
 * the pack hanging from the crane's boom and puts it into the slot at woodPosIndex. That index
 * moves on after a successful placing, so slots fill in list order.
 */
#include "game/cargo/WoodTrailer.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cargo/CargoUtil.h"
#include "game/cargo/CraneController.h"
#include "game/career/GameManager.h"
#include "game/frontend/MainMenuHandler.h"

namespace haulage {

namespace {

constexpr float kPackMass = 600.0f;  // a bundle of sawn timber

}  // namespace

void WoodTrailer::Start() {
    if (GameManager::modes != Modes::Jungle) return;
    woodPosIndex = 0;
    const int level = MainMenuHandler::selectedLevel;
    // Level indexes count from 0, so index 1 uses level2WoodPos and index 4 level5WoodPos. With
    // six packs and four positions, packs 4 and 5 are still shown but keep their own place.
    const std::vector<Vec3>* places = level == 1 ? &level2WoodPos : level == 4 ? &level5WoodPos : nullptr;
    if (places) {
        for (std::size_t i = 0; i < woodPack.size(); ++i) {
            if (!woodPack[i]) continue;
            woodPack[i]->SetActive(true);
            if (i < places->size()) woodPack[i]->transform().SetLocalPosition((*places)[i]);
        }
    } else if (level == 2 || level == 3) {
        // Lifted as one bundle by the crane.
        for (const Ref<GameObject>& p : woodPack) {
            if (!p) continue;
            // This tag makes the crane's first contact with a pack call PickAllWoodPack, which
            // untags the whole list, so the bundle is lifted once.
            p->tag = "LoadingWoodCombine";
            p->SetActive(true);
        }
    }
}

void WoodTrailer::PickAllWoodPack(Transform* parentTransform) {
    for (const Ref<GameObject>& p : woodPack) {
        if (!p) continue;
        p->transform().SetParent(nullptr);
        p->transform().SetParent(parentTransform);
        p->tag = "Untagged";
    }
    if (GameManager* gm = GameManager::instance) gm->LevelPointIncrementer();
}

void WoodTrailer::DropWoodPack() {
    for (const Ref<GameObject>& p : woodPack) {
        if (!p) continue;
        p->transform().SetParent(nullptr);
        if (!p->GetComponent<Rigidbody>()) p->AddComponent<Rigidbody>()->mass = kPackMass;
        if (auto* box = p->GetComponent<BoxCollider>()) {
            box->isTrigger = false;
            box->SetEnabled(true);
        }
        p->layer = 0;
    }
}

void WoodTrailer::PlaceWoodOnTrailer() {
    auto* crane = Scene::FindObjectOfType<CraneController>();
    GameObject* wood = crane ? crane->currentPickedWood.get() : nullptr;
    // Only a pack still hanging from the boom: one already placed stays in its slot.
    if (!wood || !crane->Carries(wood)) {
        Log::Warn("WoodTrailer: the crane holds no wood to place");
        return;
    }
    // Moving from the boom to the slot makes Carries false, so a repeated call for the same pack
    // stops at the check above.
    PlaceWoodOnTrailer(wood);
}

void WoodTrailer::PlaceWoodOnTrailer(GameObject* wood) {
    if (!wood) return;
    if (woodPosIndex < 0 || woodPosIndex >= static_cast<int>(woodPos.size()) || !woodPos[woodPosIndex]) {
        Log::Warn("WoodTrailer: no free wood slot (slot {})", woodPosIndex);
        return;
    }
    currentSelectedWood = wood;
    cargo::PutInSlot(wood->transform(), woodPos[woodPosIndex]->transform(), false);
    ++woodPosIndex;
}

}  // namespace haulage
