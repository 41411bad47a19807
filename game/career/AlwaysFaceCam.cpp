/*
 * Takes the main camera's transform once at Start, then turns towards its position each Update.
 */
#include "game/career/AlwaysFaceCam.h"

#include "engine/render/Camera.h"

namespace haulage {

void AlwaysFaceCam::Start() {
    if (Camera* main = Camera::main()) camera = &main->transform();
}

void AlwaysFaceCam::Update() {
    if (camera) transform().LookAt(camera->position());
}

}  // namespace haulage
