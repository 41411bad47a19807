/*
 * Loops flash, thunder and darkness in a coroutine started on each showing, drawing every wait
 * afresh from its range.
 */
#include "game/career/Lightning.h"

#include "engine/audio/AudioSource.h"

namespace haulage {

void Lightning::OnEnable() { StartCoroutine(Storm()); }

Routine Lightning::Storm() {
    co_await WaitForSeconds(Random::Range(lightningOffMin, lightningOffMax));
    for (;;) {
        if (lightning) lightning->SetActive(true);
        // The flash is already lit during this wait, so by default it lasts 0.3 to 2.1 s in total.
        co_await WaitForSeconds(Random::Range(soundDelayMin, soundDelayMax));
        if (!Thunder.empty())
            if (auto* source = GetComponent<AudioSource>())
                source->PlayOneShot(Thunder[Random::Range(0, static_cast<int>(Thunder.size()))]);
        co_await WaitForSeconds(Random::Range(lightningOnMin, lightningOnMax));
        if (lightning) lightning->SetActive(false);
        co_await WaitForSeconds(Random::Range(lightningOffMin, lightningOffMax));
    }
}

}  // namespace haulage
