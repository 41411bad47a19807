/*
 * On Start, leaves active in each of three part lists only the item at the menu's static
 * selection; an index outside a list hides that whole list, and null entries are skipped.
 */
#include "game/frontend/TruckGameplayCustomized.h"

#include "game/frontend/MainMenuHandler.h"

namespace haulage {

namespace {
void ShowOnly(const std::vector<Ref<GameObject>>& items, int index) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]) items[i]->SetActive(static_cast<int>(i) == index);
}
}  // namespace

void TruckGameplayCustomized::Start() {
    ShowOnly(truckFrontGameplay, MainMenuHandler::selectedTruckFront);
    ShowOnly(truckPropsGameplay, MainMenuHandler::selectedTruckProp);
    ShowOnly(truckTopsGameplay, MainMenuHandler::selectedTruckTop);
}

}  // namespace haulage
