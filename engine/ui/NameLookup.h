#pragma once
// Finds scene objects by name as a player would mean them (scripts and tests use it):
// only shown objects count; where several shown objects share the name, the one a
// player can see wins: on the visible panel, not covered by another panel, drawn on top.
#include <string_view>
#include <vector>

namespace haulage {

class GameObject;

class NameLookup {
public:
    static GameObject* Find(std::string_view name);
    // Every object of that name in the active and kept scenes, hidden ones too when asked.
    static std::vector<GameObject*> FindAll(std::string_view name, bool includeHidden);
};

}  // namespace haulage
