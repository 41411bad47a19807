#pragma once
// The distance achievement on the level-complete panel: the stored "TotalKM" against 5000.
#include "engine/core/Core.h"

namespace haulage {

class Image;
class Text;

class EndLevelAchievement : public Component {
public:
    static constexpr int targetKM = 5000;

    Ref<Image> fillerBar;
    Ref<Text> achievementText;

    void EndAchievement();
};

}  // namespace haulage
