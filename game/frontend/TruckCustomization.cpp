/*
 * Runs five item categories through one set of methods, with Of supplying the store keys,
 * selections and marker lists of each. A press goes through PressItem, which previews the item and
 * then either equips it or opens the offer, depending on its stored lock value. Buying and the
 * advert reward both end in UnlockPreviewed, which records ownership and refreshes the category.
 * The category being bought is not passed along: it is read from the list panel that is showing.
 * The preview selections live in this component, the equipped ones in the store and in
 * MainMenuHandler.
 */
#include "game/frontend/TruckCustomization.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"
#include "game/services/AdService.h"

#include <string>

namespace haulage {

namespace {
using K = ProfileKeys;
using M = MainMenuHandler;
void Show(const Ref<GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}
// An index outside the list hides every entry.
void ShowOnly(const std::vector<Ref<GameObject>>& list, int index) {
    for (std::size_t i = 0; i < list.size(); ++i) Show(list[i], static_cast<int>(i) == index);
}
// Gives null outside the list, so marker lists shorter than the item list are tolerated.
template <class T> T* At(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}
}  // namespace

// The result points into this component's members and MainMenuHandler's selections, so writing
// through preview or playSelection changes the real values. It must not outlive the component. The
// item count comes from the items themselves, not from the marker lists.
TruckCustomization::Lists TruckCustomization::Of(int c) {
    switch (c) {
        case Paint:
            return {K::TextureLock, K::SelectedTexture, &M::selectedTruckTexture, &selectedTempTexture,
                    &allTexturesHovers, &shopIconsTexture, &tickIconTexture, static_cast<int>(truckTextures.size())};
        case Rims:
            return {K::RimLock, K::SelectedRim, &M::selectedTruckRim, &selectedTempRim, &allRimsHovers, &shopIconsRim,
                    &tickIconRim, static_cast<int>(truckRims.size())};
        case Front:
            return {K::FrontLock, K::SelectedFront, &M::selectedTruckFront, &selectedTempFront, &allFrontHovers,
                    &shopIconsFront, &tickIconFront, static_cast<int>(truckFronts.size())};
        case Prop:
            return {K::PropLock, K::SelectedProp, &M::selectedTruckProp, &selectedTempProp, &allPropsHovers,
                    &shopIconsProps, &tickIconProps, static_cast<int>(truckProps.size())};
        // Top, and also any other number, so callers must pass a valid category.
        default:
            return {K::TopLock, K::SelectedTop, &M::selectedTruckTop, &selectedTempTop, &allTopsHovers, &shopIconsTops,
                    &tickIconTops, static_cast<int>(truckTops.size())};
    }
}

void TruckCustomization::OnEnable() {
    for (int c = 0; c < categoryCount; ++c) DisplayCustomizePropertiesAtBegining(c);
}

void TruckCustomization::TextureBtnPress(int index) { PressItem(Paint, index); }
void TruckCustomization::RimBtnPress(int index) { PressItem(Rims, index); }
void TruckCustomization::FrontBtnPress(int index) { PressItem(Front, index); }
void TruckCustomization::PropsBtnPress(int index) { PressItem(Prop, index); }
void TruckCustomization::TopsBtnPress(int index) { PressItem(Top, index); }
void TruckCustomization::SkinBtnPress() { OpenTab(Paint); }
void TruckCustomization::RimBtnPress_2() { OpenTab(Rims); }
void TruckCustomization::FrontBtnPress_2() { OpenTab(Front); }
void TruckCustomization::PropBtnPress() { OpenTab(Prop); }
void TruckCustomization::TopBtnPress() { OpenTab(Top); }

// Paint and rims replace a texture on a shared material; the other categories show one part and
// hide the rest of their list.
void TruckCustomization::ApplyItem(int c, int i) {
    switch (c) {
        case Paint:
            if (bodyMaterial) bodyMaterial->SetTexture("_MainTex", At(truckTextures, i));
            break;
        case Rims:
            if (rimMaterial) rimMaterial->SetTexture("_MainTex", At(truckRims, i));
            break;
        case Front: ShowOnly(truckFronts, i); break;
        case Prop: ShowOnly(truckProps, i); break;
        default: ShowOnly(truckTops, i); break;
    }
}

void TruckCustomization::PressItem(int c, int i) {
    // Out-of-range items (a scene with fewer items than buttons) are ignored.
    if (i < 0 || i >= Of(c).itemCount) return;
    // Clears an offer left by an earlier press and enables the next button again; only an item not
    // yet owned turns both round below.
    DisablePurchasePannel();
    Lists l = Of(c);
    *l.preview = i;
    ApplyItem(c, i);
    ShowOnly(*l.hovers, i);
    // A lock value of 0 means not owned. For example, pressing rim 3 with its value at 0 sets the
    // preview to 3 and leaves the equipped key alone.
    if (ProfileStore::GetInt(K::Indexed(l.lockPrefix, i)) == 0) {
        EnablePurchasePannel();  // on preview only; the equipped item stays what it was
        return;
    }
    *l.playSelection = i;
    ProfileStore::SetInt(l.equippedKey, i);
}

// Brings a category back to its stored state: the equipped item is pressed as if by the player,
// which also ends a preview of another item there, and owned items swap their shop icon for a
// tick.
void TruckCustomization::DisplayCustomizePropertiesAtBegining(int c) {
    if (c < 0 || c >= categoryCount) return;
    Lists l = Of(c);
    const int equipped = ProfileStore::GetInt(l.equippedKey);
    ShowOnly(*l.hovers, equipped);
    PressItem(c, equipped);
    for (int i = 0; i < l.itemCount; ++i)
        if (ProfileStore::GetInt(K::Indexed(l.lockPrefix, i)) == 1) {
            Show(At(*l.shopIcons, i), false);
            Show(At(*l.ticks, i), true);
        }
}

// Panels and tab markers both follow the order of Category, so a panel placed elsewhere in the
// list would open under the wrong tab.
void TruckCustomization::OpenTab(int c) {
    for (auto& panel : allContentPannel) Show(panel, false);
    GameObject* panel = At(allContentPannel, c);
    Show(panel, true);
    const Ref<GameObject>* tabs[categoryCount] = {&skinHover, &rimHover, &frontHover, &propHover, &topHover};
    for (int i = 0; i < categoryCount; ++i) Show(*tabs[i], i == c);
    if (scrollRect && panel) {
        scrollRect->content = panel->GetComponent<RectTransform>();
        scrollRect->SetNormalizedPosition({0.0f, 1.0f});  // the list from its top
    }
    // Refreshes only the opened category; an item previewed in another one stays on the truck.
    DisplayCustomizePropertiesAtBegining(c);
}

// Takes the first panel that is active, so the purchase steps rely on OpenTab having hidden the
// others. When the result is -1, BuyBtnPress stops before any coins are taken.
int TruckCustomization::VisibleCategory() const {
    for (int c = 0; c < categoryCount && c < static_cast<int>(allContentPannel.size()); ++c)
        if (allContentPannel[c] && allContentPannel[c]->activeSelf()) return c;
    return -1;
}

// BuyBtnPress compares and deducts the number kept here; the text is display only.
void TruckCustomization::SetCurrentItemPrice(int price) {
    currentItemPrice = price;
    if (itemPriceText) itemPriceText->text = std::to_string(price);
}

// Both keys are written before the refresh because the refresh presses the equipped item. With the
// old key still stored, it would put the old item back on the truck and move the preview to it.
void TruckCustomization::UnlockPreviewed(int c) {
    Lists l = Of(c);
    ProfileStore::SetInt(K::Indexed(l.lockPrefix, *l.preview), 1);
    ProfileStore::SetInt(l.equippedKey, *l.preview);
    DisplayCustomizePropertiesAtBegining(c);
    if (M::instance && M::instance->upgradeSound) M::instance->upgradeSound->Play();
}

void TruckCustomization::BuyBtnPress() {
    // Having exactly the price is enough: at a price of 500, 500 coins buy the item and 499 only
    // change the message.
    if (ProfileStore::GetInt(K::Coins) < currentItemPrice) {
        if (purchasePannelText) purchasePannelText->text = "You Don't Have Enough Coins";
        return;
    }
    const int c = VisibleCategory();
    if (c < 0) return;
    UnlockPreviewed(c);
    DisablePurchasePannel();
    // The item costs what its card shows.
    if (M::instance) M::instance->DeductCoins(currentItemPrice);
}

void TruckCustomization::WatchAdBtn() {
    if (videoAdPannelText) videoAdPannelText->text = "Watch Video AD to Get";
    Show(videoAdPannel, true);
}

void TruckCustomization::BackAdPannelBtn() { Show(videoAdPannel, false); }

void TruckCustomization::WatchAdVideoBtnPress() {
    AdService& ads = AdService::Instance();
    if (!ads.IsInternetAvailable()) {
        if (videoAdPannelText) videoAdPannelText->text = "Connect to the Internet";
    } else if (ads.IsRewardedAdReady()) {
        // The reward arrives on the advert's thread: it only posts, and the posted step
        // checks that the shop is still there.
        ads.ShowRewardedAd([self = Ref<TruckCustomization>(this)] {
            MainThread::Post([self] {
                if (self) self->AdRewardStep();
            });
        });
    } else if (videoAdPannelText) {
        videoAdPannelText->text = "No AD Available";
    }
}

// The category is looked up when the reward arrives, not when the advert starts. With no list
// panel showing, nothing is unlocked and the two panels just close.
void TruckCustomization::AdRewardStep() {
    const int c = VisibleCategory();
    if (c >= 0) UnlockPreviewed(c);
    Show(videoAdPannel, false);
    Show(purchasePannel, false);
}

void TruckCustomization::EnablePurchasePannel() {
    CancelInvoke();
    if (purchasePannelText) purchasePannelText->text = "Buy OR Watch Rewarded AD to Equip";
    Show(purchasePannel, true);
    SpriteChangeNextBtn(2);
}

void TruckCustomization::DisablePurchasePannel() {
    Show(purchasePannel, false);
    SpriteChangeNextBtn(1);
}

// Reads MainMenuHandler's selections, which PressItem changes only for owned items, so an unowned
// preview never gets in here. Fronts, props and tops are not touched.
void TruckCustomization::SettingOriginalTextureAndRim() {
    if (bodyMaterial) bodyMaterial->SetTexture("_MainTex", At(truckTextures, M::selectedTruckTexture));
    if (rimMaterial) rimMaterial->SetTexture("_MainTex", At(truckRims, M::selectedTruckRim));
}

// Sets the button's state and its colour together so that they cannot disagree; without an Image
// only the state changes.
void TruckCustomization::SpriteChangeNextBtn(int index) {
    if (!nextBtn) return;
    nextBtn->interactable = index == 1;
    if (auto* look = nextBtn->GetComponent<Image>()) look->color = index == 1 ? brightNext : greyNext;
}

}  // namespace haulage
