#pragma once
// The garage's paint shop: body paint, rims, fronts, props and tops. Pressing an item
// previews it on the show truck; an owned item is equipped at once, one not yet owned opens
// an offer to buy it at its shown price or to unlock it with a rewarded advert, and the
// garage's next button stays disabled while such an item is on preview. Paint and rims are
// textures of two materials every truck shares; fronts, props and tops are parts shown one
// at a time.
#include "engine/core/Core.h"

#include <string_view>
#include <vector>

namespace haulage {

class Button;
class Material;
class ScrollRect;
class Text;
class Texture2D;

class TruckCustomization : public Component {
public:
    enum Category { Paint = 0, Rims = 1, Front = 2, Prop = 3, Top = 4 };
    static constexpr int categoryCount = 5;

    // Items.
    std::vector<Ref<Texture2D>> truckTextures, truckRims;
    Ref<Material> bodyMaterial, rimMaterial;
    std::vector<Ref<GameObject>> truckFronts, truckProps, truckTops;
    // The last pressed item of each category.
    int selectedTempTexture = 0, selectedTempRim = 0, selectedTempFront = 0, selectedTempProp = 0, selectedTempTop = 0;
    // Per item: its selection marker, the shop icon of an item for sale, the tick of an owned one.
    std::vector<Ref<GameObject>> allTexturesHovers, allRimsHovers, allFrontHovers, allPropsHovers, allTopsHovers;
    std::vector<Ref<GameObject>> shopIconsTexture, shopIconsRim, shopIconsFront, shopIconsProps, shopIconsTops;
    std::vector<Ref<GameObject>> tickIconTexture, tickIconRim, tickIconFront, tickIconProps, tickIconTops;

    std::vector<Ref<GameObject>> allContentPannel;  // one list panel per category
    Ref<ScrollRect> scrollRect;
    Ref<GameObject> skinHover, rimHover, frontHover, propHover, topHover;  // tab markers
    Ref<GameObject> purchasePannel;
    Ref<Text> purchasePannelText;
    Ref<GameObject> videoAdPannel;
    Ref<Text> videoAdPannelText;
    int currentItemPrice = 0;
    Ref<Text> itemPriceText;
    Ref<Button> nextBtn;
    Vec4 brightNext{1.0f}, greyNext{0.45f, 0.45f, 0.48f, 1.0f};  // the next button's two looks

    // Each time the garage shows the shop: every category refreshed from the store.
    void OnEnable() override;

    void TextureBtnPress(int index);
    void RimBtnPress(int index);
    void FrontBtnPress(int index);
    void PropsBtnPress(int index);
    void TopsBtnPress(int index);
    void SkinBtnPress();
    void RimBtnPress_2();
    void FrontBtnPress_2();
    void PropBtnPress();
    void TopBtnPress();
    void DisplayCustomizePropertiesAtBegining(int index);
    void SetCurrentItemPrice(int price);
    void BuyBtnPress();
    void WatchAdBtn();
    void BackAdPannelBtn();
    void WatchAdVideoBtnPress();
    void EnablePurchasePannel();
    void DisablePurchasePannel();
    // Puts the equipped paint and rims back on the materials before the player leaves the
    // garage, taking off whatever was only previewed.
    void SettingOriginalTextureAndRim();
    // 1: the next button enabled; anything else: disabled.
    void SpriteChangeNextBtn(int index);

    // The category whose list panel is showing, or -1.
    int VisibleCategory() const;

private:
    struct Lists {
        std::string_view lockPrefix, equippedKey;
        int* playSelection;
        int* preview;
        const std::vector<Ref<GameObject>>* hovers;
        const std::vector<Ref<GameObject>>* shopIcons;
        const std::vector<Ref<GameObject>>* ticks;
        int itemCount;
    };
    Lists Of(int category);
    void PressItem(int category, int index);
    void ApplyItem(int category, int index);
    void OpenTab(int category);
    // Ownership and the equipped key of the previewed item of `category`, then its display.
    void UnlockPreviewed(int category);
    void AdRewardStep();
};

}  // namespace haulage
