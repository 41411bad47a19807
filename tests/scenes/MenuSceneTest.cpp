// The splash and menu scenes as a player meets them: every panel and button found by its
// name, and walked through with taps on the screen.
#include "support/ServicesFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScreen.h"
#include "engine/render/Material.h"
#include "game/drift/DriftManager.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/TruckLooks.h"
#include "scenes/Scenes.h"

#include <string>

using namespace haulage;

namespace {

using M = MainMenuHandler;

// Drives the front end through scripted taps and then reads back both what the screen shows and
// what was stored. The usual order is to seed the profile, load the scene and run a script, so the
// menu comes up from the seeded values. The play selection, the screen and the scene registry are
// static and outlive a test, which is why they are reset on both sides of it.
class MenuSceneTest : public test::ServicesTest {
protected:
    MenuSceneTest() {
        // The selection left by an earlier test would otherwise decide the truck, mode and level
        // this one starts with.
        M::ResetPlaySelection();
        UIScreen::Reset();
        UIScreen::SetSize(1920, 1080);
        // Scenes are loaded by build index in these tests, so they must be registered before the
        // first LoadSceneNow: 0 is the splash and 1 the menu.
        RegisterScenes();
        AddGameSubsystems(engine, /*windowed=*/false);
    }
    // Undoes the constructor's static changes, so the next fixture registers its scenes into an
    // empty registry and finds no screen size or selection carried over.
    ~MenuSceneTest() override {
        SceneManager::ClearRegistry();
        UIScreen::Reset();
        M::ResetPlaySelection();
    }
    // A profile past its first start that owns truck 0 and the stock looks, and nothing else.
    static void ReturningPlayer() {
        test::WriteReturningPlayer();
    }
    // Callers compare the result with 0, which stands for a script whose steps held. The script
    // moves in sixtieths of a second, so a "wait 0.2" covers about twelve frames.
    int Run(std::string_view script) { return ScriptDriver::RunText(engine, script, "walk", 1.0f / 60.0f, 120.0f); }
    std::string TextOf(std::string_view name) {
        GameObject* o = NameLookup::Find(name);
        Text* t = o ? o->GetComponentInChildren<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
};

}  // namespace

// Names are matched exactly as spelled, so "Pannel" and "Dessert" belong to the contract between
// the scene and its scripts; correcting one here means renaming the object too. For numbered
// families the list mostly names the first and last member, such as allPlayerTruck0 and
// allPlayerTruck4.
TEST_F(MenuSceneTest, EveryPanelAndButtonIsThereByItsName) {
    engine.LoadSceneNow(1);
    engine.Step();
    const char* names[] = {
        // the chain and the panels over it
        "mainMenuPannel", "garagePannel", "modePannel", "countryPannel", "levelPannel", "loadingPannel",
        "upgradePannel", "settingPannel", "achievementPannel", "dailyRewardPannel", "watchVideoPannel",
        "coinsAdRewardPannel", "coinsAdRewardText", "createAccountPannel", "allCoinsText0", "bgmMusic",
        "upgradeSound", "loadingText",
        // their buttons
        "MainMenuNextBtn", "GarageBackBtn", "nextBtn", "ModeBackBtn", "CityModeBtnPress", "JungleModeBtnPress",
        "SnowModeBtnPress", "DessertModeBtnPress", "DriftModeBtnPress", "ParkingModeBtnPress", "CountryNextBtn",
        "CountryBackBtn", "LevelBackBtn", "LevelNextBtn", "SettingBtnPress", "SettingBtnBack", "WatchVideoBtnPress",
        "WatchVideoNoPress", "CoinsReward_500", "AchivementBtnPress", "AchivementBtnBack", "DailyRewardBtnPress",
        "AchievementBtnPressNew", "IncreaseDailyRewardDay", "CoinsPlusBtnPress", "coinsPlusBackBtn",
        "coinsWatchAdBtnPress", "UpgradeBtnPress", "UpgradeBtnBack",
        // garage
        "allPlayerTruck0", "allPlayerTruck4", "buyBtn", "notifyPannel", "LeftArrowTruck", "RightArrowTruck",
        "engineSpecFiller", "suspensionSpecFiller", "brakeSpecFiller", "handlingSpecFiller",
        // upgrade panel
        "EngineUpgrade", "SuspensionUpgrade", "BrakeUpgrade", "HandlingUpgrade", "engineSliderFiller",
        "handlingSliderFiller", "engineLvlText", "handlingLvlText", "enginePrice", "handlingPrice", "engineMaxLvl",
        "handlingMaxLvl", "upgradeUpLvlSound",
        // settings
        "ControlBtnPress", "PrivacyBtnPress", "AudioBtnPress", "GraphicsBtnPress", "controlHilighter",
        "graphicHilighter", "controlPannel", "privacyPannel", "audioPannel", "graphicPannel", "ControlChangePress1",
        "ControlChangePress3", "steerBright", "arrowsBright", "tiltBright", "yesMusicBtn", "noMusicBtn", "yesSoundBtn",
        "noSoundBtn", "musicSlider", "GraphicsChangePress1", "GraphicsChangePress3", "lowHilighter", "highHilighter",
        // paint shop
        "truckCustomizationScript", "CustomizeBtn", "CustomizationPannel", "CustomizeBackBtn", "SkinBtnPress",
        "RimBtnPress_2", "FrontBtnPress_2", "PropBtnPress", "TopBtnPress", "skinHover", "topHover", "scrollRect",
        "allContentPannel0", "allContentPannel4", "TextureBtnPress0", "TextureBtnPress5", "RimBtnPress9",
        "FrontBtnPress4", "PropsBtnPress5", "TopsBtnPress3", "allTexturesHovers5", "allRimsHovers9", "shopIconsTexture5",
        "shopIconsTops3", "tickIconTexture0", "tickIconTops3", "purchasePannel", "purchasePannelText", "itemPriceText",
        "BuyBtnPress", "WatchAdBtn", "videoAdPannel", "videoAdPannelText", "WatchAdVideoBtnPress", "BackAdPannelBtn",
        "Front4", "Prop5", "Top3",
        // driver and company
        "enterDataPannel", "AvatarPannel", "driverInputField", "companyInputField", "playerProfilePannel",
        "companyProfilePannel", "PlayerProfileBtnpress", "CompanyProfileBtnPress", "CreateAccountBtn", "BrowseBtn",
        "SaveBtn", "DriverAvatarBtn0", "DriverAvatarBtn5", "CompanyLogoBtn0", "CompanyLogoBtn5", "driver_Hover5",
        "company_Hover5", "front_DriverAvatars5", "front_CompanyLogo5", "OpenCompanyPannelBtn", "profileIcons5",
        // country strip and mode locks
        "CountryLevelBtnPress0", "CountryLevelBtnPress3", "hover_Countries0", "hover_Countries3",
        "allCountry_RedIcon0", "allCountry_RedIcon3", "jungleModeLevelLock", "snowModeLevelLock",
        "dessertModeLevelLock",
        // achievements
        "achievement1Text", "achievement6Text", "achievement1FillerBar", "achievement6FillerBar", "OnAchievementClaim0",
        "OnAchievementClaim5", "ach1ClaimedImg", "ach6ClaimedImg", "tick1", "tick6", "completeBlueBG0", "completeBlueBG5",
        // mode and level panels
        "snowModeLock", "dessertModeLock", "modeLockPannelNotify", "modeLockPannelText", "modeLockPannelBack",
        "ModeLevelBtnPress1", "ModeLevelBtnPress4", "selectedMode_RedIcon0", "selectedMode_RedIcon3", "modeScroll",
        "countryScroll", "modeBigIcons0", "modeBigIcons4", "all_LevelBtns0", "all_LevelBtns9", "LevelBtnPress0",
        "LevelBtnPress9", "allLevelsLock0", "allLevelsLock8", "all_HoverParent0", "all_HoverParent9",
        "allAvailable_Img0", "allAvailable_Img9",
        // pop-up
        "PopUpManager", "PopUp", "heading", "description", "yes", "no", "rateButton", "moreButton", "privacyButton",
        "exitButton",
    };
    // Passing true brings in objects that are switched off, as closed panels are. The count must
    // be exactly one: zero means a lost name, and two would leave a lookup by that name ambiguous.
    // EXPECT keeps the loop going, so one run reports each bad name.
    for (const char* name : names) EXPECT_EQ(NameLookup::FindAll(name, true).size(), 1u) << name;
    // Lock i belongs to level i + 2, so allLevelsLock0 covers level 2 and allLevelsLock8 covers
    // level 10. Level 1 has no lock, hence no tenth name.
    EXPECT_TRUE(NameLookup::FindAll("allLevelsLock9", true).empty()) << "nine locks, for levels 2 to 10";
}

// Halfway through, the splash must still be showing its percentage. The second wait brings the
// total to 5 + 5.2 = 10.2 seconds, a little past the ten-second mark so that frame rounding cannot
// decide the result.
TEST_F(MenuSceneTest, SplashOpensTheMenuAfterTenSeconds) {
    engine.LoadSceneNow(0);
    EXPECT_EQ(Run("wait 5\nexpect-active percentageText true\nwait 5.2\nexpect-active mainMenuPannel true\n"), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

// Writes no profile of its own, so the account panel is expected to open by itself and has to be
// closed before the menu can be walked.
TEST_F(MenuSceneTest, APlayerWalksFromTheTitleToACareerLevel) {
    engine.LoadSceneNow(1);
    // The arrows wrap round the five trucks: right goes from 0 to 1, left twice goes back to 0 and
    // on to 4, and right again returns to 0. The walk has to end on an owned truck, because the
    // next button is hidden on one that is still for sale. The closing wait gives the career scene
    // time to replace the loading panel.
    const char* walk = R"(
wait 0.3
expect-active createAccountPannel true
click CreateAccountCloseBtn
expect-text allCoinsText0 1000
click MainMenuNextBtn
expect-active garagePannel true
expect-active mainMenuPannel false
click RightArrowTruck
expect-active allPlayerTruck1 true
expect-text TruckName "BLUE STREAK"
expect-text buyBtn 15000
expect-active nextBtn false
click LeftArrowTruck
click LeftArrowTruck
expect-active allPlayerTruck4 true
expect-text buyBtn 45000
click RightArrowTruck
click nextBtn
expect-active modePannel true
click SnowModeBtnPress
expect-active modeLockPannelNotify true
expect-text modeLockPannelText "Play 5 Levels of Jungle Mode to Unlock"
click modeLockPannelBack
expect-active modeLockPannelNotify false
click ModeBackBtn
expect-active garagePannel true
click nextBtn
click CityModeBtnPress
expect-active levelPannel true
expect-active all_HoverParent0 true
expect-active allLevelsLock0 true
click LevelBtnPress3
expect-active all_HoverParent0 true
click LevelNextBtn
expect-active loadingPannel true
wait 0.5
)";
    EXPECT_EQ(Run(walk), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Career");
    EXPECT_EQ(M::selectedMode, 1);
    // Levels count from 0. The tap on LevelBtnPress3 hit a locked level, so the selection stayed
    // on the first one.
    EXPECT_EQ(M::selectedLevel, 0);
    EXPECT_EQ(M::selectedGameplayTruck, 5) << "the career drives its own truck whatever the garage chose";
}

TEST_F(MenuSceneTest, TheDriftCardLeadsToTheDriftScene) {
    ReturningPlayer();
    // Set after the returning player's profile is written, so this value is the one that stands.
    // With no drift level cleared, the first level is the one highlighted.
    ProfileStore::SetInt("DriftLevels", 0);
    engine.LoadSceneNow(1);
    // The highlighted level is taken as offered, with no tap on a level button, so this also
    // covers the default selection.
    EXPECT_EQ(Run("wait 0.2\nclick MainMenuNextBtn\nclick nextBtn\nclick DriftModeBtnPress\n"
                  "expect-active modeBigIcons4 true\nexpect-active all_HoverParent0 true\nclick LevelNextBtn\nwait 0.5\n"),
              0);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Drift");
    EXPECT_EQ(M::selectedLevel, 0);
    // The race itself, on the first track, waiting for its start button.
    ASSERT_NE(DriftManager::instance, nullptr);
    EXPECT_EQ(DriftManager::instance->currentDriftLevel, 0);
    EXPECT_EQ(Run("expect-active StartBtnPress true\n"), 0);
}

// Truck 2 costs exactly the 25000 coins in the profile, so the purchase also covers the edge where
// the balance equals the price and ends at 0.
TEST_F(MenuSceneTest, BuyingATruckInTheGarageWithTaps) {
    ProfileStore::SetInt("IsGameStartedFirstTime", 1);
    ProfileStore::SetInt("UnlockTruck0", 1);
    ProfileStore::SetInt("Coins", 25000);
    engine.LoadSceneNow(1);
    // The next button coming back is the sign that the truck is now owned. The notice closes by
    // itself, so the script waits 3.1 seconds and taps nothing.
    const char* buy = R"(
wait 0.2
click MainMenuNextBtn
click RightArrowTruck
click RightArrowTruck
click buyBtn
expect-active notifyPannel true
expect-text notifyPannel "Congratulation!! You Purchased New Truck Successfully"
expect-text allCoinsText0 0
expect-active nextBtn true
wait 3.1
expect-active notifyPannel false
)";
    EXPECT_EQ(Run(buy), 0);
    // Ownership is kept per truck under its index, and the truck just bought also becomes the one
    // to drive.
    EXPECT_EQ(ProfileStore::GetInt("UnlockTruck2"), 1);
    EXPECT_EQ(M::selectedGameplayTruck, 2);
}

// Follows one balance through the overlays: it starts at 1000, the first day's reward makes it
// 1100, and the 500-coin video makes it 1600. The second tap on the daily reward must leave 1100,
// since day 2 is highlighted but not yet due.
TEST_F(MenuSceneTest, OverlayPanelsOpenAndCloseFromTheirButtons) {
    engine.LoadSceneNow(1);
    // Opening the daily rewards from the achievements closes the achievements, so the two never
    // stack here. Rate and privacy share one pop-up and differ in its heading, which is why the
    // heading is read after each opening. The upgrade button is reached through the garage, hence
    // the step to it near the end.
    const char* overlays = R"(
wait 0.2
click CreateAccountCloseBtn
click SettingBtnPress
expect-active settingPannel true
click SettingBtnBack
expect-active settingPannel false
click AchivementBtnPress
expect-active achievementPannel true
click DailyRewardBtnPress
expect-active dailyRewardPannel true
expect-active achievementPannel false
expect-active dayHighlight1 true
click IncreaseDailyRewardDay
expect-text allCoinsText0 1100
expect-active dayTick1 true
expect-active dayHighlight2 true
click IncreaseDailyRewardDay
expect-text allCoinsText0 1100
click AchievementBtnPressNew
expect-active achievementPannel true
click AchivementBtnBack
expect-active achievementPannel false
click WatchVideoBtnPress
click CoinsReward_500
expect-active watchVideoPannel false
expect-text allCoinsText0 1600
click CoinsPlusBtnPress
expect-text coinsAdRewardText "Watch Video AD to Get 1000 Coins"
click coinsPlusBackBtn
expect-active coinsAdRewardPannel false
click rateButton
expect-active PopUp true
expect-text heading "RATE US"
click no
expect-active PopUp false
click privacyButton
expect-text heading "PRIVACY POLICY"
click no
click MainMenuNextBtn
click UpgradeBtnPress
expect-active upgradePannel true
click UpgradeBtnBack
expect-active upgradePannel false
)";
    EXPECT_EQ(Run(overlays), 0);
    // Two taps, one day advanced: the refused tap must not move the stored day either.
    EXPECT_EQ(ProfileStore::GetInt("DailyRewardDaysAdvanced"), 1);
}

// The amounts are picked to reach each outcome in turn. From 3000 coins the engine's last level
// costs 2000 and leaves 1000, and the suspension's step from 2 to 3 takes the remaining 1000.
TEST_F(MenuSceneTest, UpgradingWithTapsChargesAndShowsTheNewLevel) {
    ProfileStore::SetInt("IsGameStartedFirstTime", 1);
    ProfileStore::SetInt("UnlockTruck0", 1);
    ProfileStore::SetInt("Coins", 3000);
    ProfileStore::SetInt("EngineLvl0", 4);
    ProfileStore::SetInt("SuspensionLvl0", 2);
    engine.LoadSceneNow(1);
    // Reaching level 5 does not show the maximum notice by itself; it appears on the next tap,
    // which charges nothing. The last suspension tap asks 1500 of an empty balance and must change
    // neither the level nor the coins.
    const char* upgrade = R"(
wait 0.2
click MainMenuNextBtn
click UpgradeBtnPress
expect-text engineLvlText "LEVEL 4/5"
expect-text enginePrice 2000
click EngineUpgrade
expect-text engineLvlText "LEVEL 5/5"
expect-text allCoinsText0 1000
expect-active engineMaxLvl false
click EngineUpgrade
expect-active engineMaxLvl true
expect-text allCoinsText0 1000
click SuspensionUpgrade
expect-text suspensionLvlText "LEVEL 3/5"
expect-text allCoinsText0 0
expect-text suspensionPrice 1500
click SuspensionUpgrade
expect-text suspensionLvlText "LEVEL 3/5"
click UpgradeBtnBack
expect-active upgradePannel false
)";
    EXPECT_EQ(Run(upgrade), 0);
    // The stored levels carry the truck's index as their last digit, here truck 0, so upgrades
    // belong to a truck and not to the player.
    EXPECT_EQ(ProfileStore::GetInt("EngineLvl0"), 5);
    EXPECT_EQ(ProfileStore::GetInt("SuspensionLvl0"), 3);
}

TEST_F(MenuSceneTest, SettingsWithTapsAreStoredAndTheVolumeLastsOneVisit) {
    ProfileStore::SetInt("IsGameStartedFirstTime", 1);
    ProfileStore::SetInt("Music", 1);
    ProfileStore::SetInt("Sound", 1);
    // The stored value does not follow the number in the button's name: 2 lights the tilt picture,
    // while ControlChangePress2 picks the steering wheel and stores 1.
    ProfileStore::SetInt("Controls", 2);
    engine.LoadSceneNow(1);
    // Each sound and music button names the change its tap makes, so after noSoundBtn the one on
    // show is yesSoundBtn. Music is switched off and on again and must end stored as 1, while
    // sound is left off.
    const char* settings = R"(
wait 0.2
click SettingBtnPress
expect-active settingPannel true
expect-active controlPannel true
expect-active tiltBright true
click ControlChangePress2
expect-active steerBright true
expect-active tiltBright false
click AudioBtnPress
expect-active audioPannel true
expect-active controlPannel false
click noSoundBtn
expect-active yesSoundBtn true
click noMusicBtn
expect-active yesMusicBtn true
click yesMusicBtn
expect-active noMusicBtn true
click GraphicsBtnPress
click GraphicsChangePress1
expect-active lowHilighter true
expect-active highHilighter false
click SettingBtnBack
expect-active settingPannel false
)";
    EXPECT_EQ(Run(settings), 0);
    EXPECT_EQ(ProfileStore::GetInt("Controls"), 1) << "the steering wheel";
    EXPECT_EQ(ProfileStore::GetInt("Sound"), 0);
    EXPECT_EQ(ProfileStore::GetInt("Music"), 1);
    // Sound is switched off through the listener's global volume, so the music source has to
    // ignore that volume to remain audible.
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    auto* bgm = NameLookup::Find("bgmMusic")->GetComponent<AudioSource>();
    EXPECT_TRUE(bgm->ignoreListenerVolume && bgm->enabled()) << "the music plays on with the sound off";

    // A tap on the volume slider sets the music's volume for this visit only.
    EXPECT_EQ(Run("click SettingBtnPress\nclick AudioBtnPress\nclick musicSlider\n"), 0);
    EXPECT_NEAR(bgm->volume, 0.5f, 0.02f) << "the slider's middle";
    engine.LoadSceneNow(1);
    engine.Step();
    // The source is looked up again because bgm points into the scene that was just replaced. The
    // reloaded menu starts at 0.55 and not at the 0.5 set by the tap.
    EXPECT_FLOAT_EQ(NameLookup::Find("bgmMusic")->GetComponent<AudioSource>()->volume, 0.55f);
}

// Buttons and backgrounds count from 0, while texts, stamps and stored flags count from 1. The
// second achievement is therefore OnAchievementClaim1 and completeBlueBG1, but achievement2Text,
// ach2ClaimedImg and IsAch2Completed.
TEST_F(MenuSceneTest, ClaimingAnAchievementWithTapsPaysOnce) {
    ProfileStore::SetInt("IsGameStartedFirstTime", 1);
    ProfileStore::SetInt("Coins", 100);
    ProfileStore::SetInt("CityLevels", 6);
    engine.LoadSceneNow(1);
    // The claim pays 6000, taking 100 to 6100, and a second tap pays nothing. Before the claim the
    // row shows the real count, "6 / 5"; once claimed and reopened it shows the goal as met, "5 /
    // 5". The final tap is on a row not yet reached and must not pay.
    const char* claim = R"(
wait 0.2
click AchivementBtnPress
expect-text achievement2Text "6 / 5"
expect-active completeBlueBG1 true
expect-active completeBlueBG0 false
click OnAchievementClaim1
expect-text allCoinsText0 6100
expect-active ach2ClaimedImg true
click OnAchievementClaim1
expect-text allCoinsText0 6100
click AchivementBtnBack
click AchivementBtnPress
expect-text achievement2Text "5 / 5"
click OnAchievementClaim0
expect-text allCoinsText0 6100
)";
    EXPECT_EQ(Run(claim), 0);
    EXPECT_EQ(ProfileStore::GetInt("IsAch2Completed"), 1);
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 6100);
}

// Previews a paint and a front without buying either, then leaves. A preview that survived the
// closing would give the player looks they never paid for, or keep the garage's next button
// blocked.
TEST_F(MenuSceneTest, ClosingTheShopPutsTheEquippedLooksBackAndFreesTheGarage) {
    engine.LoadSceneNow(1);
    const char* shop = R"(
wait 0.2
click CreateAccountCloseBtn
click MainMenuNextBtn
click CustomizeBtn
click TextureBtnPress3
click FrontBtnPress_2
click FrontBtnPress2
expect-active Front2 true
expect-active purchasePannel true
click CustomizeBackBtn
expect-active CustomizationPannel false
expect-active purchasePannel false
expect-active Front0 true
expect-active Front2 false
click nextBtn
expect-active modePannel true
)";
    EXPECT_EQ(Run(shop), 0);
    // A paint is a texture on the body material, with no object of its own to find active, so the
    // check compares the material's texture with the first paint.
    EXPECT_EQ(TruckLooks::BodyMaterial()->GetTexture("_MainTex"), TruckLooks::PaintTextures()[0])
        << "the unowned paint stays on the truck";
    // TextureLock3 reads 1 once the paint is bought, so 0 here means the preview did not count as
    // a purchase.
    EXPECT_EQ(ProfileStore::GetInt("TextureLock3"), 0);
    EXPECT_EQ(M::selectedTruckTexture, 0);
}

// An unpaid preview blocks the way to the modes until it is bought or dropped, and both ways out
// are tried. The paint is bought for 800 of the 1000 coins, leaving 200; the front is dropped by
// changing tabs.
TEST_F(MenuSceneTest, AnUnownedPaintOnPreviewHoldsTheGarageUntilItIsBought) {
    engine.LoadSceneNow(1);
    // FrontBtnPress_2, with the underscore, opens the tab of fronts, while FrontBtnPress1 picks a
    // front inside it. Returning to the skin tab closes the purchase panel and highlights paint 3,
    // the one now equipped.
    const char* shop = R"(
wait 0.2
click CreateAccountCloseBtn
click MainMenuNextBtn
click CustomizeBtn
expect-active CustomizationPannel true
expect-active tickIconTexture0 true
click TextureBtnPress3
expect-active purchasePannel true
expect-text purchasePannelText "Buy OR Watch Rewarded AD to Equip"
expect-text itemPriceText 800
click nextBtn
expect-active garagePannel true
expect-active modePannel false
click BuyBtnPress
expect-active purchasePannel false
expect-text allCoinsText0 200
expect-active tickIconTexture3 true
click FrontBtnPress_2
expect-active allContentPannel2 true
expect-active allContentPannel0 false
click FrontBtnPress1
expect-active Front1 true
expect-active Front0 false
expect-active purchasePannel true
click SkinBtnPress
expect-active purchasePannel false
expect-active allTexturesHovers3 true
click CustomizeBackBtn
expect-active CustomizationPannel false
click nextBtn
expect-active modePannel true
)";
    EXPECT_EQ(Run(shop), 0);
    EXPECT_EQ(ProfileStore::GetInt("TextureLock3"), 1);
    EXPECT_EQ(ProfileStore::GetInt("SelectedTexture"), 3);
    EXPECT_EQ(M::selectedTruckTexture, 3);
    // Still 200, so trying on the front charged nothing.
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 200);
}

// Pictures are chosen first and appear on the account panel after SaveBtn; the name is edited in
// the profile panel and kept by CreateAccountBtn.
TEST_F(MenuSceneTest, ANewDriverNamesThemselvesAndPicksAPicture) {
    engine.LoadSceneNow(1);
    // The field already holds a suggested name. End puts the caret behind it and two Backspaces
    // remove its last two characters, leaving "Player " for the typed text to follow. The Ç makes
    // sure a letter outside ASCII survives typing and storing.
    const char* account = R"(
wait 0.2
expect-active createAccountPannel true
click BrowseBtn
click DriverAvatarBtn2
click CompanyLogoBtn5
click SaveBtn
expect-active front_DriverAvatars2 true
expect-active front_CompanyLogo5 true
click PlayerProfileBtnpress
expect-active playerProfilePannel true
click driverInputField
key End 0.05
key Backspace 0.05
key Backspace 0.05
type 7 Çelik
click CreateAccountBtn
expect-active playerProfilePannel false
expect-active profileIcons2 true
expect-active createAccountPannel false
click OpenCompanyPannelBtn
expect-active createAccountPannel true
click CreateAccountCloseBtn
expect-active createAccountPannel false
)";
    EXPECT_EQ(Run(account), 0);
    EXPECT_EQ(ProfileStore::GetString("PlayerName"), "Player 7 Çelik");
    EXPECT_EQ(ProfileStore::GetInt("DriverAvatar"), 2);
    EXPECT_EQ(ProfileStore::GetInt("CompanyLogo"), 5);
    // A fresh load must take the picture from the profile, and with the account made the panel no
    // longer opens by itself.
    engine.LoadSceneNow(1);
    EXPECT_EQ(Run("wait 0.2\nexpect-active createAccountPannel false\nexpect-active profileIcons2 true\n"), 0);
}

TEST_F(MenuSceneTest, CityLevelsOfferTheCountryRadioAndOtherModesTheirTabs) {
    ReturningPlayer();
    ProfileStore::SetInt("JungleMode", 1);
    ProfileStore::SetInt("Music", 1);
    // Three jungle levels cleared puts the highlight on index 3, the fourth level, and stays short
    // of the five that unlock snow.
    ProfileStore::SetInt("JungleLevels", 3);
    engine.LoadSceneNow(1);
    // Tab button n goes with icon n - 1, so jungle is selectedMode_RedIcon1. Tapping the locked
    // snow tab brings up the notice and must leave that icon lit. The last tap returns to the
    // city, where the strip of countries replaces the mode tabs.
    const char* walk = R"(
wait 0.2
click MainMenuNextBtn
click nextBtn
click CityModeBtnPress
expect-active countryScroll true
expect-active modeScroll false
expect-active allCountry_RedIcon3 true
expect-active hover_Countries3 true
click CountryLevelBtnPress1
expect-active allCountry_RedIcon1 true
expect-active allCountry_RedIcon3 false
click LevelBackBtn
click JungleModeBtnPress
expect-active modeScroll true
expect-active countryScroll false
expect-active snowModeLevelLock true
expect-active jungleModeLevelLock false
expect-active all_HoverParent3 true
click ModeLevelBtnPress3
expect-active modeLockPannelNotify true
expect-text modeLockPannelText Play 5 Levels of Jungle Mode to Unlock
click modeLockPannelBack
expect-active modeLockPannelNotify false
expect-active selectedMode_RedIcon1 true
expect-active selectedMode_RedIcon2 false
click ModeLevelBtnPress4
expect-text modeLockPannelText Play 5 Levels of Snow Mode to Unlock
click modeLockPannelBack
click ModeLevelBtnPress1
expect-active countryScroll true
)";
    EXPECT_EQ(Run(walk), 0);
    // The country was picked before the visit to the jungle levels, so this also shows that
    // changing modes keeps it.
    EXPECT_EQ(M::selectedCountry, 1);
    EXPECT_EQ(M::selectedMode, 1);
    auto* bgm = NameLookup::Find("bgmMusic")->GetComponent<AudioSource>();
    EXPECT_EQ(bgm->clip, M::instance->brazilBGM.front()) << "the Brazilian radio plays";
    EXPECT_TRUE(bgm->isPlaying());
}

// Each achievement card names what its bar counts (the distance rows count metres), and
// every claim button says something in every state: still to reach, claimable, claimed.
TEST_F(MenuSceneTest, AchievementCardsNameWhatTheyCountAndEveryClaimButtonSaysWhatItDoes) {
    ReturningPlayer();
    ProfileStore::SetInt("TotalKM", 742);             // metres driven
    ProfileStore::SetInt("CityLevels", 6);            // row 2 reached, not claimed
    ProfileStore::SetInt("TotalTrafficPoints", 1600);  // row 3 reached and claimed
    ProfileStore::SetInt("IsAch3Completed", 1);
    engine.LoadSceneNow(1);
    ASSERT_EQ(Run("wait 0.2\nclick AchivementBtnPress\nexpect-text achievement1Text \"742 / 1000\"\n"), 0);
    const char* goals[6] = {"DRIVE 1000 METRES", "CLEAR 5 CITY LEVELS", "EARN 1500 TRAFFIC POINTS",
                            "DRIVE 2000 METRES", "CLEAR 5 JUNGLE LEVELS", "DRIVE 5000 METRES"};
    // The goal texts count from 1 and the claim buttons from 0, so row i uses AchievementGoal(i +
    // 1) with OnAchievementClaim(i).
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(TextOf("AchievementGoal" + std::to_string(i + 1)), goals[i]);
        // What a player reads on the button: its shown words, or the claimed stamp over it.
        GameObject* claim = NameLookup::Find("OnAchievementClaim" + std::to_string(i));
        ASSERT_NE(claim, nullptr);
        std::string words;
        // Labels for other states may sit under the same button switched off, so just the active
        // ones are joined; a button showing two labels at once would fail the comparison.
        for (Text* t : claim->GetComponentsInChildren<Text>())
            if (t->gameObject().activeInHierarchy()) words += t->text;
        GameObject* stamp = NameLookup::Find("ach" + std::to_string(i + 1) + "ClaimedImg");
        // The stamp covers the button, so its words replace the label's instead of being added to
        // them.
        if (stamp && stamp->activeInHierarchy()) words = stamp->GetComponentInChildren<Text>()->text;
        // Index 1 is row 2, with 6 of 5 levels cleared and unclaimed; index 2 is row 3, whose flag
        // is already set. The distance rows stay in progress, as 742 metres is below even the
        // lowest goal of 1000.
        const char* expected = i == 1 ? "CLAIM" : i == 2 ? "CLAIMED" : "IN PROGRESS";
        EXPECT_EQ(words, expected);
    }
}

// Dialogs hide what lies behind their box: nothing of the screen beneath shows through.
TEST_F(MenuSceneTest, DialogBoxesAreOpaque) {
    ReturningPlayer();
    engine.LoadSceneNow(1);
    engine.Step();
    const char* dialogs[] = {"settingPannel", "achievementPannel", "dailyRewardPannel", "watchVideoPannel",
                             "coinsAdRewardPannel", "createAccountPannel", "modeLockPannelNotify", "PopUp",
                             "videoAdPannel", "upgradePannel"};
    for (const char* name : dialogs) {
        SCOPED_TRACE(name);
        // The dialogs are checked while closed: the colour belongs to the image, so nothing has to
        // be opened first.
        std::vector<GameObject*> found = NameLookup::FindAll(name, true);
        ASSERT_EQ(found.size(), 1u);
        // The child named Box is what must be opaque. The panel around it is not checked, so it
        // may stay see-through.
        Transform* box = found[0]->transform().Find("Box");
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->gameObject().GetComponent<Image>()->color.a, 1.0f);
    }
    // The shop is checked on its own image, not on a Box child.
    GameObject* shop = NameLookup::FindAll("CustomizationPannel", true).at(0);
    EXPECT_FLOAT_EQ(shop->GetComponent<Image>()->color.a, 1.0f) << "the paint shop hides the garage behind it";
}
