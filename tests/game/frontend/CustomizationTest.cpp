// The paint shop: previews and their restore, ownership and equipping, the charge at the
// shown price, the advert unlock, the next-button lock, and the gameplay truck's parts.
#include "support/ServicesFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TruckModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/TruckCustomization.h"
#include "game/frontend/TruckGameplayCustomized.h"
#include "game/frontend/TruckLooks.h"
#include "packages/ads/AdOverlay.h"

#include <string>

using namespace haulage;

namespace {

using M = MainMenuHandler;
using TC = TruckCustomization;

// Builds a paint shop in a garage that is hidden at first, with five categories of items: paints,
// rims, fronts, props and tops. Pressing an item previews it, and buying it or watching an advert
// makes it owned and equipped. The helpers read the result from the materials, the active objects
// and the stored profile.
class CustomizationTest : public test::ServicesTest {
protected:
    CustomizationTest() {
        M::ResetPlaySelection();
        engine.BuildScene([this] {
            menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
            menu->allCoinsText.emplace_back(GameObject::Create("allCoinsText0")->AddComponent<Text>());
            menu->upgradeSound = GameObject::Create("upgradeSound")->AddComponent<AudioSource>();
            menu->upgradeSound->playOnAwake = false;
            menu->upgradeSound->clip = ClipFactory::Coin();
            garage = GameObject::Create("garagePannel");
            // Hidden before the shop component is added, so the shop stays inactive until the
            // profile has been written. The constructor shows the garage as its last step.
            garage->SetActive(false);
            shop = GameObject::Create("truckCustomizationScript", &garage->transform())->AddComponent<TruckCustomization>();
            menu->truckCustomizationScript = shop;
            shop->bodyMaterial = Assets::Create<Material>();
            shop->rimMaterial = Assets::Create<Material>();
            Transform* t = &shop->transform();
            // The textures' contents do not matter. The tests compare pointers, so each item only
            // needs a texture object of its own.
            for (int i = 0; i < 6; ++i) shop->truckTextures.emplace_back(Assets::Create<Texture2D>(2, 2, "paint"));
            for (int i = 0; i < 10; ++i) shop->truckRims.emplace_back(Assets::Create<Texture2D>(2, 2, "rim"));
            // Fills a list with n child objects that are all shown or all hidden, which gives
            // every category the same starting state.
            auto objects = [t](std::vector<Ref<GameObject>>& list, int n, bool shown) {
                for (int i = 0; i < n; ++i) {
                    GameObject* o = GameObject::Create("item", t);
                    o->SetActive(shown);
                    list.emplace_back(o);
                }
            };
            objects(shop->truckFronts, 5, false);
            objects(shop->truckProps, 6, false);
            objects(shop->truckTops, 4, false);
            // The counts follow the order texture, rim, front, props, tops. The three arrays of
            // member pointers below use the same order, and index c ties them together; changing
            // one alone would give a category the wrong number of icons.
            const int counts[5] = {6, 10, 5, 6, 4};
            std::vector<Ref<GameObject>> TC::*hovers[5] = {&TC::allTexturesHovers, &TC::allRimsHovers,
                                                           &TC::allFrontHovers, &TC::allPropsHovers, &TC::allTopsHovers};
            std::vector<Ref<GameObject>> TC::*shops[5] = {&TC::shopIconsTexture, &TC::shopIconsRim, &TC::shopIconsFront,
                                                          &TC::shopIconsProps, &TC::shopIconsTops};
            std::vector<Ref<GameObject>> TC::*ticks[5] = {&TC::tickIconTexture, &TC::tickIconRim, &TC::tickIconFront,
                                                          &TC::tickIconProps, &TC::tickIconTops};
            for (int c = 0; c < 5; ++c) {
                objects(shop.get()->*hovers[c], counts[c], false);
                objects(shop.get()->*shops[c], counts[c], true);  // the scene shows every price tag
                objects(shop.get()->*ticks[c], counts[c], false);
            }
            objects(shop->allContentPannel, 5, false);
            // The paints' list is the one open at the start, so a press on a paint followed by a
            // purchase needs no tab change first.
            shop->allContentPannel[0]->SetActive(true);
            for (Ref<GameObject>* tab : {&shop->skinHover, &shop->rimHover, &shop->frontHover, &shop->propHover,
                                         &shop->topHover})
                *tab = GameObject::Create("tab", t);
            shop->scrollRect = GameObject::Create("scrollRect", t)->AddComponent<ScrollRect>();
            // The scroll view's content is a RectTransform, so every list needs one before a tab
            // can hand it over.
            for (auto& list : shop->allContentPannel) list->AddComponent<RectTransform>();
            shop->purchasePannel = GameObject::Create("purchasePannel", t);
            shop->purchasePannel->SetActive(false);
            shop->purchasePannelText = GameObject::Create("purchasePannelText", t)->AddComponent<Text>();
            shop->videoAdPannel = GameObject::Create("videoAdPannel", t);
            shop->videoAdPannel->SetActive(false);
            shop->videoAdPannelText = GameObject::Create("videoAdPannelText", t)->AddComponent<Text>();
            shop->itemPriceText = GameObject::Create("itemPriceText", t)->AddComponent<Text>();
            GameObject* next = GameObject::Create("nextBtn", t);
            next->AddComponent<Image>();
            shop->nextBtn = next->AddComponent<Button>();
        });
        engine.Step();  // first start written
        // The order matters: the step before this writes the first profile, and the shop then
        // reads its owned and equipped items from it when it becomes active.
        garage->SetActive(true);  // the garage shows the shop
    }
    ~CustomizationTest() override { M::ResetPlaySelection(); }

    Texture2D* BodyTexture() const { return shop->bodyMaterial->GetTexture("_MainTex"); }
    Texture2D* RimTexture() const { return shop->rimMaterial->GetTexture("_MainTex"); }
    // Returns the index of the one active object, or -2 when there is not exactly one. With items
    // 0 and 3 both active the count is 2 and the result is -2, so a comparison with an index also
    // proves that the others are hidden.
    static int ShownIndex(const std::vector<Ref<GameObject>>& list) {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -2;
    }
    bool NextEnabled() const { return shop->nextBtn->interactable; }
    int Coins() const { return ProfileStore::GetInt("Coins"); }
    // Presses a card as the scene does: its price first, then the item.
    void PressPaint(int i, int price) {
        // The price arrives in a call of its own and the purchase charges whatever was set last,
        // so it has to be set before buying.
        shop->SetCurrentItemPrice(price);
        shop->TextureBtnPress(i);
    }

    Ref<MainMenuHandler> menu;
    Ref<GameObject> garage;
    Ref<TruckCustomization> shop;
};

}  // namespace

TEST_F(CustomizationTest, FirstStartOwnsAndEquipsItemZeroOfEveryCategory) {
    // On a new profile nothing has been bought, so item 0 must come out as owned and equipped
    // without any press.
    EXPECT_EQ(BodyTexture(), shop->truckTextures[0].get());
    EXPECT_EQ(RimTexture(), shop->truckRims[0].get());
    EXPECT_EQ(ShownIndex(shop->truckFronts), 0);
    EXPECT_EQ(ShownIndex(shop->truckProps), 0);
    EXPECT_EQ(ShownIndex(shop->truckTops), 0);
    for (const auto* ticks : {&shop->tickIconTexture, &shop->tickIconRim, &shop->tickIconFront, &shop->tickIconProps,
                              &shop->tickIconTops})
        EXPECT_EQ(ShownIndex(*ticks), 0) << "only item 0 carries a tick";
    for (const auto* tags : {&shop->shopIconsTexture, &shop->shopIconsRim, &shop->shopIconsFront,
                             &shop->shopIconsProps, &shop->shopIconsTops}) {
        EXPECT_FALSE((*tags)[0]->activeSelf());
        for (std::size_t i = 1; i < tags->size(); ++i) EXPECT_TRUE((*tags)[i]->activeSelf()) << "item " << i << " is for sale";
    }
    EXPECT_EQ(ShownIndex(shop->allTexturesHovers), 0);
    EXPECT_TRUE(NextEnabled());
    EXPECT_FALSE(shop->purchasePannel->activeSelf());
}

TEST_F(CustomizationTest, AnUnownedPaintPreviewsLocksNextAndIsTakenOffWhenLeaving) {
    PressPaint(3, 800);
    EXPECT_EQ(BodyTexture(), shop->truckTextures[3].get()) << "the truck shows the paint at once";
    EXPECT_EQ(ShownIndex(shop->allTexturesHovers), 3);
    EXPECT_TRUE(shop->purchasePannel->activeSelf());
    EXPECT_EQ(shop->purchasePannelText->text, "Buy OR Watch Rewarded AD to Equip");
    EXPECT_EQ(shop->itemPriceText->text, "800");
    EXPECT_FALSE(NextEnabled());
    EXPECT_EQ(shop->nextBtn->GetComponent<Image>()->color, shop->greyNext);
    // A preview changes the material only. Neither the stored choice nor the selection for
    // gameplay may move, or the truck would drive off in a paint that was not bought.
    EXPECT_EQ(ProfileStore::GetInt("SelectedTexture"), 0);
    EXPECT_EQ(M::selectedTruckTexture, 0);

    // An owned rim lifts the lock while the unowned paint is still on show.
    shop->RimBtnPress(0);
    // The lock follows the last item pressed, not everything on show. This is why leaving the
    // garage has to put the equipped paint back.
    EXPECT_TRUE(NextEnabled());
    EXPECT_EQ(shop->nextBtn->GetComponent<Image>()->color, shop->brightNext);
    EXPECT_EQ(BodyTexture(), shop->truckTextures[3].get());
    shop->SettingOriginalTextureAndRim();
    EXPECT_EQ(BodyTexture(), shop->truckTextures[0].get()) << "leaving the garage restores the equipped paint";

    // Rims alike; previewed parts stay on the show truck.
    ProfileStore::SetInt("RimLock4", 1);
    // Rim 4 is marked as owned, so this press equips it, while rim 7 in the next line is only
    // previewed. The restore must then return to 4 and not to the starting rim 0.
    shop->RimBtnPress(4);
    shop->RimBtnPress(7);
    EXPECT_EQ(RimTexture(), shop->truckRims[7].get());
    shop->FrontBtnPress(2);
    shop->SettingOriginalTextureAndRim();
    EXPECT_EQ(RimTexture(), shop->truckRims[4].get()) << "the equipped rim 4 comes back";
    // Restoring covers the paint and the rims alone. The previewed front stays visible on the show
    // truck, but the gameplay selection below still holds 0.
    EXPECT_EQ(ShownIndex(shop->truckFronts), 2);
    EXPECT_EQ(M::selectedTruckFront, 0);
}

TEST_F(CustomizationTest, BuyingChargesTheShownPrice) {
    // The balance before the purchase, the price shown, the balance expected afterwards, and
    // whether the purchase goes through.
    struct Case {
        int coins, price;
        int left;
        bool bought;
    };
    // Every case moves on to the next paint, 1 to 4 of the six, so it always deals with an item
    // that no earlier case has bought.
    int item = 1;
    // Both 900 - 800 and 400 - 300 leave 100. With 500 coins a price of 500 is still paid and
    // leaves 0, while 700 coins do not cover 800 and stay untouched.
    for (Case c : {Case{900, 800, 100, true}, Case{400, 300, 100, true}, Case{500, 500, 0, true},
                   Case{700, 800, 700, false}}) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + " price " + std::to_string(c.price));
        ProfileStore::SetInt("Coins", c.coins);
        PressPaint(item, c.price);
        shop->BuyBtnPress();
        EXPECT_EQ(Coins(), c.left);
        // A lock value of 1 means owned and 0 means not owned, despite the name.
        EXPECT_EQ(ProfileStore::GetInt("TextureLock" + std::to_string(item)), c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(menu->allCoinsText[0]->text, std::to_string(c.left));
            EXPECT_EQ(ProfileStore::GetInt("SelectedTexture"), item);
            EXPECT_EQ(M::selectedTruckTexture, item);
            EXPECT_TRUE(shop->tickIconTexture[item]->activeSelf());
            EXPECT_FALSE(shop->shopIconsTexture[item]->activeSelf());
            EXPECT_FALSE(shop->purchasePannel->activeSelf());
            EXPECT_TRUE(NextEnabled());
            EXPECT_TRUE(menu->upgradeSound->isPlaying());
        } else {
            EXPECT_EQ(shop->purchasePannelText->text, "You Don't Have Enough Coins");
            EXPECT_TRUE(shop->purchasePannel->activeSelf());
            EXPECT_FALSE(NextEnabled());
            // The refused paint is item 4. The stored choice remains the paint bought in the case
            // before.
            EXPECT_NE(ProfileStore::GetInt("SelectedTexture"), item);
        }
        ++item;
    }
}

TEST_F(CustomizationTest, BuyingAPartEquipsItForGameplay) {
    ProfileStore::SetInt("Coins", 5000);
    // Opens the category, whereas TopsBtnPress further down picks an item in it. The purchase goes
    // by the open category, so leaving this out would buy from the paints' list.
    shop->TopBtnPress();
    EXPECT_TRUE(shop->allContentPannel[4]->activeSelf());
    EXPECT_FALSE(shop->allContentPannel[0]->activeSelf());
    EXPECT_TRUE(shop->topHover->activeSelf());
    EXPECT_FALSE(shop->skinHover->activeSelf());
    // The scroll view must be pointed at the new list too, otherwise dragging would still move the
    // hidden one.
    EXPECT_EQ(shop->scrollRect->content.get(), shop->allContentPannel[4]->GetComponent<RectTransform>());
    shop->SetCurrentItemPrice(1500);
    shop->TopsBtnPress(3);
    shop->BuyBtnPress();
    // The price of 1500 is taken from 5000. The checks after it follow the purchase through the
    // ownership, the stored choice and the static selection that gameplay reads.
    EXPECT_EQ(Coins(), 3500);
    EXPECT_EQ(ProfileStore::GetInt("TopLock3"), 1);
    EXPECT_EQ(ProfileStore::GetInt("SelectedTop"), 3);
    EXPECT_EQ(M::selectedTruckTop, 3);
    EXPECT_EQ(ProfileStore::GetInt("TextureLock3"), 0) << "only the visible category's item is bought";
}

TEST_F(CustomizationTest, TheNextVisitRestoresEquippedLooksIntoThePlaySelection) {
    ProfileStore::SetInt("FrontLock2", 1);
    ProfileStore::SetInt("SelectedFront", 2);
    ProfileStore::SetInt("PropLock5", 1);
    ProfileStore::SetInt("SelectedProp", 5);
    ProfileStore::SetInt("SelectedTop", 1);  // not owned (a damaged profile)
    M::selectedTruckFront = M::selectedTruckProp = 0;  // as after a menu start
    // Hiding and showing the garage stands for leaving and coming back. The values written above
    // are picked up when the shop becomes active again, so without this pair the old state would
    // remain.
    garage->SetActive(false);
    garage->SetActive(true);
    EXPECT_EQ(M::selectedTruckFront, 2);
    EXPECT_EQ(M::selectedTruckProp, 5);
    EXPECT_EQ(ShownIndex(shop->truckFronts), 2);
    EXPECT_TRUE(shop->tickIconFront[2]->activeSelf());
    EXPECT_EQ(M::selectedTruckTop, 0) << "an unowned top is only previewed";
    // The unowned top is on show as a preview, and like any other preview it blocks the way on,
    // even though the front and the prop are owned.
    EXPECT_FALSE(NextEnabled());
}

TEST_F(CustomizationTest, AnAdvertUnlocksThePreviewedItemOnTheMainThreadWithoutCoins) {
    shop->RimBtnPress_2();
    // The price is twice the 1000 coins held, so the rim could not have been bought. Its unlock
    // further down can only come from the advert.
    shop->SetCurrentItemPrice(2000);
    shop->RimBtnPress(9);
    shop->WatchAdBtn();
    EXPECT_TRUE(shop->videoAdPannel->activeSelf());
    EXPECT_EQ(shop->videoAdPannelText->text, "Watch Video AD to Get");
    shop->WatchAdVideoBtnPress();
    // The overlay is asserted first because the condition in the next line uses it without a check
    // of its own.
    ASSERT_NE(AdNetwork::Overlay(), nullptr);
    ASSERT_TRUE(engine.RunUntil([] { return !AdNetwork::Overlay()->showing(); }, AdNetwork::Settings().rewardedSeconds + 1.0f));
    // Once the network is idle the reward has been reported but not yet applied. The check that
    // follows would prove nothing if the report could still be on its way.
    AdNetwork::WaitIdle();
    EXPECT_EQ(ProfileStore::GetInt("RimLock9"), 0) << "the reward waits for the main thread";
    engine.Step();
    EXPECT_EQ(ProfileStore::GetInt("RimLock9"), 1);
    EXPECT_EQ(ProfileStore::GetInt("SelectedRim"), 9);
    EXPECT_EQ(M::selectedTruckRim, 9);
    // The starting coins are unchanged, so the unlock has not gone through the charge as well.
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(shop->videoAdPannel->activeSelf());
    EXPECT_FALSE(shop->purchasePannel->activeSelf());
    EXPECT_TRUE(NextEnabled());
}

TEST_F(CustomizationTest, TheAdvertOfferSaysWhenItCannotPlay) {
    PressPaint(2, 500);
    shop->WatchAdBtn();
    AdNetwork::Settings().networkReachable = false;
    shop->WatchAdVideoBtnPress();
    EXPECT_EQ(shop->videoAdPannelText->text, "Connect to the Internet");
    // The network comes back before the adverts are taken away, so the second message can only
    // come from the missing advert.
    AdNetwork::Settings().networkReachable = true;
    AdNetwork::Settings().advertsAvailable = false;
    shop->WatchAdVideoBtnPress();
    EXPECT_EQ(shop->videoAdPannelText->text, "No AD Available");
    shop->BackAdPannelBtn();
    EXPECT_FALSE(shop->videoAdPannel->activeSelf());
    // Two failed attempts and closing the panel must not leave the paint owned.
    EXPECT_EQ(ProfileStore::GetInt("TextureLock2"), 0);
}

TEST_F(CustomizationTest, TheGameplayTruckWearsTheEquippedPartsAndTheSharedMaterials) {
    // Set before the scene is built, so the truck finds the choices when it starts up. The three
    // values differ from each other, which exposes a mix-up between the lists.
    M::selectedTruckFront = 3;
    M::selectedTruckProp = 1;
    M::selectedTruckTop = 2;
    Ref<TruckGameplayCustomized> dressed;
    Ref<GameObject> truck;
    engine.BuildScene([&] {
        truck = TruckModel::Build({}, nullptr, "PlayerTruck");
        dressed = TruckLooks::Dress(truck);
    });
    // The parts are checked only after one step, once the dressed truck has been through its
    // start.
    engine.Step();
    ASSERT_TRUE(dressed);
    EXPECT_EQ(ShownIndex(dressed->truckFrontGameplay), 3);
    EXPECT_EQ(ShownIndex(dressed->truckPropsGameplay), 1);
    EXPECT_EQ(ShownIndex(dressed->truckTopsGameplay), 2);
    // The sizes match the shop's lists of 5, 6 and 4. An index chosen in the shop is used directly
    // on the gameplay truck, so a shorter list there would have no part for the last items.
    EXPECT_EQ(dressed->truckFrontGameplay.size(), 5u);
    EXPECT_EQ(dressed->truckPropsGameplay.size(), 6u);
    EXPECT_EQ(dressed->truckTopsGameplay.size(), 4u);
    // Paint and rims come through the two materials every truck shares.
    Material* cabPaint = truck->transform().Find("Cab")->gameObject().GetComponent<MeshRenderer>()->materials[0];
    EXPECT_EQ(cabPaint, TruckLooks::BodyMaterial());
    // The wheel carries the rim in its second material slot, while the cab has the paint in its
    // first.
    Material* rim = truck->transform().Find("Wheel FL")->gameObject().GetComponent<MeshRenderer>()->materials[1];
    EXPECT_EQ(rim, TruckLooks::RimMaterial());
    // The texture is changed after the truck was built and must still show on the cab. That works
    // because the cab refers to the shared material itself; a copy would keep the old paint.
    TruckLooks::BodyMaterial()->SetTexture("_MainTex", TruckLooks::PaintTexture(4));
    EXPECT_EQ(cabPaint->GetTexture("_MainTex"), TruckLooks::PaintTexture(4));
    // Every shop item but the stock one adds something to see.
    for (const auto* list : {&dressed->truckFrontGameplay, &dressed->truckPropsGameplay, &dressed->truckTopsGameplay})
        for (std::size_t i = 1; i < list->size(); ++i)
            EXPECT_NE((*list)[i]->GetComponent<MeshRenderer>(), nullptr) << (*list)[i]->name;
}
