// The paint shop inside the garage: five tabs, a scrolling list of item cards per category,
// the purchase offer under the list and the advert offer over the garage.
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/TruckCustomization.h"
#include "game/frontend/TruckLooks.h"
#include "scenes/menu/MenuPanels.h"
#include "scenes/menu/MenuWidgets.h"

#include <array>
#include <string>
#include <vector>

namespace haulage::menu_panels {

using namespace menu_widgets;

namespace {
using TC = TruckCustomization;

// Builds the paint shop from one table: each Category row names a tab, its operations, its prices
// and the component lists its cards fill. BuildCustomization creates the TruckCustomization
// component, gives it the looks and truck parts, then makes the tabs and one list of cards per
// category. Presses go straight to that component, which holds references to the markers, tags,
// ticks and offers made here. The category number links the table, the item counts, the content
// lists and the component, so their orders must agree.
const Vec4 kCard{0.16f, 0.20f, 0.28f, 1.0f};
constexpr float kCardSize = 170.0f, kGap = 16.0f;
// Cards per row; the list width and the row count are both worked out from it.
constexpr int kColumns = 4;

// One row of data per shop category. The member pointers let the same card and tab code fill
// different fields of the component, and the names are used only to label the created objects.
struct Category {
    const char* tab;            // tab button: the operation it is bound to
    const char* tabLabel;
    void (TC::*openTab)();
    Ref<GameObject> TC::*tabMarker;
    const char* tabMarkerName;
    const char* itemPress;      // item buttons: operation name, index appended
    void (TC::*press)(int);
    std::vector<Ref<GameObject>> TC::*hovers;
    const char* hoverName;
    std::vector<Ref<GameObject>> TC::*shopIcons;
    const char* shopName;
    std::vector<Ref<GameObject>> TC::*ticks;
    const char* tickName;
    std::vector<int> prices;  // shown on the cards and charged
};

// The table is built on the first call and then shared by reference. Its rows are picked by
// category number, so they must stand in the order of TC::Paint, Rims, Front, Prop and Top. Each
// price list needs at least as many entries as TruckLooks has items of that kind, because ItemCard
// indexes it without a check.
const std::array<Category, TC::categoryCount>& Categories() {
    static const std::array<Category, TC::categoryCount> c{{
        {"SkinBtnPress", "PAINT", &TC::SkinBtnPress, &TC::skinHover, "skinHover", "TextureBtnPress", &TC::TextureBtnPress,
         &TC::allTexturesHovers, "allTexturesHovers", &TC::shopIconsTexture, "shopIconsTexture", &TC::tickIconTexture,
         "tickIconTexture", {0, 300, 500, 800, 1200, 2000}},
        {"RimBtnPress_2", "RIMS", &TC::RimBtnPress_2, &TC::rimHover, "rimHover", "RimBtnPress", &TC::RimBtnPress,
         &TC::allRimsHovers, "allRimsHovers", &TC::shopIconsRim, "shopIconsRim", &TC::tickIconRim, "tickIconRim",
         {0, 200, 300, 400, 500, 600, 800, 1000, 1500, 2000}},
        {"FrontBtnPress_2", "FRONT", &TC::FrontBtnPress_2, &TC::frontHover, "frontHover", "FrontBtnPress",
         &TC::FrontBtnPress, &TC::allFrontHovers, "allFrontHovers", &TC::shopIconsFront, "shopIconsFront",
         &TC::tickIconFront, "tickIconFront", {0, 500, 800, 1200, 1500}},
        {"PropBtnPress", "PROPS", &TC::PropBtnPress, &TC::propHover, "propHover", "PropsBtnPress", &TC::PropsBtnPress,
         &TC::allPropsHovers, "allPropsHovers", &TC::shopIconsProps, "shopIconsProps", &TC::tickIconProps,
         "tickIconProps", {0, 300, 500, 700, 900, 1200}},
        {"TopBtnPress", "TOPS", &TC::TopBtnPress, &TC::topHover, "topHover", "TopsBtnPress", &TC::TopsBtnPress,
         &TC::allTopsHovers, "allTopsHovers", &TC::shopIconsTops, "shopIconsTops", &TC::tickIconTops, "tickIconTops",
         {0, 600, 900, 1500}},
    }};
    return c;
}

// Tops are the default case, so a number outside the first four categories also gets a top's name.
std::string ItemName(int category, int i) {
    switch (category) {
        case TC::Paint: return TruckLooks::PaintName(i);
        case TC::Rims: return TruckLooks::RimName(i);
        case TC::Front: return TruckLooks::FrontName(i);
        case TC::Prop: return TruckLooks::PropName(i);
        default: return TruckLooks::TopName(i);
    }
}

// One item card: swatch or name, selection marker, price tag (shop icon) and tick.
void ItemCard(Transform* list, TC* shop, int category, int i, Texture2D* swatch) {
    const Category& cat = Categories()[static_cast<std::size_t>(category)];
    const std::string n = std::to_string(i);
    // With four columns and a step of 186, item 5 has col 1 and row 1 and is placed at (186, -186)
    // from the list's top left corner.
    const int col = i % kColumns, row = i / kColumns;
    Button* b = UIFactory::CreateButton(list, cat.itemPress + n, "", kCard, {kCardSize, kCardSize});
    RT(b)->Place({0.0f, 1.0f}, {col * (kCardSize + kGap), -row * (kCardSize + kGap)}, {kCardSize, kCardSize});
    const int price = cat.prices[static_cast<std::size_t>(i)];
    // The card's price goes to the offer before the press decides whether to show it.
    b->onClick.AddListener(shop, &TC::SetCurrentItemPrice, price);
    // Added second on purpose: the press relies on the price listener before it having run.
    b->onClick.AddListener(shop, cat.press, i);
    if (swatch) {
        Image* s = UIFactory::CreateImage(T(b), "Swatch", {}, kWhite);
        s->texture = swatch;
        RT(s)->Stretch(16, 16, 16, 16);
        s->raycastTarget = false;
    }
    // Without a swatch the name has the card to itself, so it starts lower and gets twice the
    // height, 80 instead of 40, for longer names.
    Text* name = Label(T(b), "ItemName", ItemName(category, i), 24.0f, {0.5f, 1.0f}, {0.0f, swatch ? -16.0f : -30.0f},
                       {150.0f, swatch ? 40.0f : 80.0f}, TextAnchor::MiddleCenter, kWhite);
    name->bestFit = true;
    name->bestFitMinSize = 14.0f;

    Image* hover = UIFactory::CreatePanel(T(b), cat.hoverName + n, kGold, "outline");
    // Negative insets push the outline 6 beyond the card on each side. The gap of 16 still leaves
    // 4 between the outlines of two neighbours.
    RT(hover)->Stretch(-6, -6, -6, -6);
    hover->raycastTarget = false;
    hover->gameObject().SetActive(false);
    (shop->*cat.hovers).emplace_back(&hover->gameObject());

    // Of the card's three state objects only this tag starts visible; the outline and the tick
    // start hidden. Each goes into its category's list, where its position is the item index, so
    // cards must be created in ascending order.
    Image* tag = UIFactory::CreatePanel(T(b), cat.shopName + n, Vec4(0.0f, 0.0f, 0.0f, 0.7f), "rounded");
    RT(tag)->Place({0.5f, 0.0f}, {0.0f, 10.0f}, {150.0f, 48.0f});
    tag->raycastTarget = false;
    Image* coin = UIFactory::CreateImage(T(tag), "TagCoin", "coin");
    RT(coin)->Place({0.0f, 0.5f}, {6.0f, 0.0f}, {38.0f, 38.0f});
    coin->raycastTarget = false;
    Label(T(tag), "TagPrice", std::to_string(price), 28.0f, {0.0f, 0.5f}, {48.0f, 0.0f}, {96.0f, 44.0f},
          TextAnchor::MiddleLeft, kGold);
    (shop->*cat.shopIcons).emplace_back(&tag->gameObject());

    Image* tick = UIFactory::CreateImage(T(b), cat.tickName + n, "tick", kGo);
    RT(tick)->Place({1.0f, 0.0f}, {-8.0f, 8.0f}, {50.0f, 50.0f});
    tick->raycastTarget = false;
    tick->gameObject().SetActive(false);
    (shop->*cat.ticks).emplace_back(&tick->gameObject());
}
}  // namespace

// Wires the component first, then builds the shop panel, the purchase offer and the advert offer
// around it. The truck parts must be complete before the call, since they are copied into the
// component's lists here and later additions to parts would not reach it.
void BuildCustomization(Transform* garage, MainMenuHandler* menu, Button* next, const TruckLooks::Parts& parts,
                        Button* openButton) {
    // The component sits on an object that shows with the garage, so that every visit to the
    // garage puts the equipped looks back on the truck and into the play selection.
    RectTransform* holder = UIFactory::CreateRect(garage, "truckCustomizationScript");
    auto* shop = holder->gameObject().AddComponent<TruckCustomization>();
    // The menu keeps its own reference to the component, so it can reach the shop without going
    // through the panel.
    menu->truckCustomizationScript = shop;
    shop->bodyMaterial = TruckLooks::BodyMaterial();
    shop->rimMaterial = TruckLooks::RimMaterial();
    // The textures and parts are appended in their source order, so an item's index stays the same
    // after the copy.
    for (Texture2D* t : TruckLooks::PaintTextures()) shop->truckTextures.emplace_back(t);
    for (Texture2D* t : TruckLooks::RimTextures()) shop->truckRims.emplace_back(t);
    for (GameObject* o : parts.fronts) shop->truckFronts.emplace_back(o);
    for (GameObject* o : parts.props) shop->truckProps.emplace_back(o);
    for (GameObject* o : parts.tops) shop->truckTops.emplace_back(o);
    shop->nextBtn = next;
    shop->brightNext = kGo;
    shop->greyNext = Vec4(0.32f, 0.34f, 0.38f, 1.0f);

    Image* panel = UIFactory::CreatePanel(T(holder), "CustomizationPannel", kPanel);
    // The height subtracts the same kTopBar + 16 that the top offset uses, and 200 more, so on a
    // screen 1080 high the panel ends 200 above the bottom whatever kTopBar is.
    RT(panel)->Place({0.0f, 1.0f}, {30.0f, -kTopBar - 16.0f}, {800.0f, 1080.0f - kTopBar - 16.0f - 200.0f});
    // Only the panel is hidden. The component is on its parent, so it stays active while the shop
    // is closed.
    panel->gameObject().SetActive(false);
    Transform* p = T(panel);
    // Opening just shows the panel; it picks no tab. The handler keeps a Ref and tests it, so an
    // empty one makes the click do nothing.
    openButton->onClick.AddListener([o = Ref<GameObject>(&panel->gameObject())] {
        if (o) o->SetActive(true);
    });
    Label(p, "ShopTitle", "PAINT SHOP", 48.0f, {0.0f, 1.0f}, {24.0f, -14.0f}, {600.0f, 70.0f}, TextAnchor::MiddleLeft,
          kGold);
    Button* close = RoundButton(p, "CustomizeBackBtn", "cross", Vec4(0.85f, 0.22f, 0.20f, 1.0f), {1.0f, 1.0f},
                                {-10.0f, -6.0f}, 88.0f);
    // Closing the shop ends every preview: the equipped items go back on the truck and the
    // garage's next button works again (a preview left on would hold the garage shut).
    close->onClick.AddListener([o = Ref<GameObject>(&panel->gameObject()), s = Ref<TruckCustomization>(shop)] {
        // The test covers the whole loop, while hiding the panel is a separate step that happens
        // even when the component is gone. All categories are reset, not just the open one,
        // because previews may have been made under several tabs.
        if (s)
            for (int c = 0; c < TC::categoryCount; ++c) s->DisplayCustomizePropertiesAtBegining(c);
        if (o) o->SetActive(false);
    });

    // Tabs.
    for (int c = 0; c < TC::categoryCount; ++c) {
        const Category& cat = Categories()[static_cast<std::size_t>(c)];
        Button* tab = UIFactory::CreateButton(p, cat.tab, cat.tabLabel, kBlue, {144.0f, 96.0f});
        // Tabs 144 wide step by 153, so the fifth starts at 632 and ends at 776, inside the
        // panel's 800. A sixth would not fit at this step.
        RT(tab)->Place({0.0f, 1.0f}, {20.0f + c * 153.0f, -96.0f}, {144.0f, 96.0f});
        Bind(tab, shop, cat.openTab);
        // This finds the label that CreateButton made from tabLabel. Wrapping is turned off so
        // that best fit shrinks a long word instead of breaking it over two lines.
        Text* tabLabel = tab->GetComponentInChildren<Text>(true);
        tabLabel->wrap = false;
        tabLabel->bestFit = true;
        Image* marker = UIFactory::CreatePanel(T(tab), cat.tabMarkerName, kGold, "outline");
        RT(marker)->Stretch(-6, -6, -6, -6);
        marker->raycastTarget = false;
        // Category 0 starts selected. The visible list and the scroll content below make the same
        // choice, so change all three together.
        marker->gameObject().SetActive(c == 0);
        shop->*cat.tabMarker = &marker->gameObject();
    }

    // The lists, one scrolling at a time.
    const float listWidth = kColumns * (kCardSize + kGap) - kGap;
    ScrollRect* scroll = UIFactory::CreateScrollView(p, "scrollRect", true, false);
    // The list width is 4 * 186 - 16 = 728. The extra 24 is taken back by the viewport's inset of
    // 12 on each side, so four cards fit exactly.
    RT(scroll)->Place({0.5f, 1.0f}, {0.0f, -210.0f}, {listWidth + 24.0f, 510.0f});
    shop->scrollRect = scroll;
    Transform* viewport = &scroll->viewport->transform();
    scroll->viewport->GetComponent<RectTransform>()->Stretch(12, 12, 12, 12);
    // The scroll view comes with its own content object. It is remembered here because
    // scroll->content is about to be pointed at one of the shop's lists.
    GameObject* factoryContent = &scroll->content->gameObject();
    // Item counts in category order, matching the rows of the table.
    const int counts[TC::categoryCount] = {TruckLooks::paintCount, TruckLooks::rimCount, TruckLooks::frontCount,
                                           TruckLooks::propCount, TruckLooks::topCount};
    for (int c = 0; c < TC::categoryCount; ++c) {
        RectTransform* list = UIFactory::CreateRect(viewport, "allContentPannel" + std::to_string(c));
        list->anchorMin = Vec2(0.0f, 1.0f);
        list->anchorMax = Vec2(1.0f, 1.0f);
        list->pivot = Vec2(0.0f, 1.0f);
        list->anchoredPosition = Vec2(0.0f);
        // Rounds up to whole rows: 10 items give (10 + 3) / 4 = 3 rows and a height of 3 * 186 -
        // 16 = 542, which scrolls in the 486 high viewport. Six items give 2 rows and 356, which
        // fits.
        const int rows = (counts[c] + kColumns - 1) / kColumns;
        // The anchors span the viewport's width, so a width of 0 here means no difference from it;
        // the height is absolute because both anchors are at the top.
        list->sizeDelta = Vec2(0.0f, rows * (kCardSize + kGap) - kGap);
        for (int i = 0; i < counts[c]; ++i) {
            // Only paints and rims have a texture to show; the other categories pass null and get
            // cards with just a name.
            Texture2D* swatch = c == TC::Paint ? TruckLooks::PaintTexture(i) : c == TC::Rims ? TruckLooks::RimTexture(i) : nullptr;
            ItemCard(&list->transform(), shop, c, i, swatch);
        }
        list->gameObject().SetActive(c == 0);
        shop->allContentPannel.emplace_back(&list->gameObject());
    }
    // The scroll view is moved to the first list before the factory's content is destroyed, so it
    // is never left pointing at a destroyed object.
    scroll->content = shop->allContentPannel[0]->GetComponent<RectTransform>();
    Destroy(factoryContent);

    // The offer for an item not yet owned, over the bottom of the list.
    Image* offer = UIFactory::CreatePanel(p, "purchasePannel", Vec4(0.03f, 0.05f, 0.09f, 0.97f), "rounded");
    RT(offer)->Place({0.5f, 0.0f}, {0.0f, 14.0f}, {770.0f, 210.0f});
    shop->purchasePannel = &offer->gameObject();
    shop->purchasePannelText = Label(T(offer), "purchasePannelText", "Buy OR Watch Rewarded AD to Equip", 32.0f,
                                     {0.5f, 1.0f}, {0.0f, -8.0f}, {740.0f, 60.0f}, TextAnchor::MiddleCenter, kWhite, false);
    // The button has no caption of its own because the coin and the price text below fill it.
    Button* buy = BigButton(T(offer), "BuyBtnPress", "", kOrange, {0.0f, 0.0f}, {20.0f, 16.0f}, {380.0f, 112.0f});
    Bind(buy, shop, &TC::BuyBtnPress);
    Image* coin = UIFactory::CreateImage(T(buy), "BuyCoin", "coin");
    RT(coin)->Place({0.0f, 0.5f}, {20.0f, 0.0f}, {70.0f, 70.0f});
    coin->raycastTarget = false;
    shop->itemPriceText = Label(T(buy), "itemPriceText", "0", 46.0f, {0.0f, 0.5f}, {104.0f, 0.0f}, {250.0f, 80.0f},
                                TextAnchor::MiddleLeft, kWhite);
    Button* free = BigButton(T(offer), "WatchAdBtn", "FREE", kBlue, {1.0f, 0.0f}, {-20.0f, 16.0f}, {340.0f, 112.0f});
    Bind(free, shop, &TC::WatchAdBtn);
    Image* play = UIFactory::CreateImage(T(free), "WatchAdIcon", "play");
    RT(play)->Place({0.0f, 0.5f}, {20.0f, 0.0f}, {64.0f, 64.0f});
    play->raycastTarget = false;
    offer->gameObject().SetActive(false);

    // The advert offer, over the whole garage.
    Dialog ad = MakeDialog(garage, "videoAdPannel", "FREE ITEM", {1000.0f, 520.0f});
    shop->videoAdPannelText = Label(ad.box, "videoAdPannelText", "", 44.0f, {0.5f, 0.5f}, {0.0f, 30.0f},
                                    {900.0f, 120.0f}, TextAnchor::MiddleCenter, kWhite, false);
    Bind(BigButton(ad.box, "WatchAdVideoBtnPress", "WATCH", kGo, {0.5f, 0.0f}, {0.0f, 40.0f}, {420.0f, 130.0f}), shop,
         &TC::WatchAdVideoBtnPress);
    Bind(CloseButton(ad.box, "BackAdPannelBtn"), shop, &TC::BackAdPannelBtn);
    // The component is given the dialog's root, not its box, so switching it covers the whole
    // dialog. The dialog hangs from the garage, so hiding the shop panel does not hide it.
    shop->videoAdPannel = ad.root;
}

}  // namespace haulage::menu_panels
