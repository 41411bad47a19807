// Driver and company: names as typed (an empty one restores the default), the welcome panel
// while the default name stands, pictures and logos, the small driver icons, the typing sound.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frontend/CreateAccountPannel.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/ProfileIcons.h"

#include <string>

using namespace haulage;

namespace {

using M = MainMenuHandler;

// SetUp only connects the store; the scene is built by StartMenu, so that a test can fill the
// database before the menu reads it.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        M::ResetPlaySelection();
        ProfileStore::Use(db.get());
    }
    void TearDown() override {
        ProfileStore::Use(nullptr);
        M::ResetPlaySelection();
    }
    // The position in the returned list is the picture or logo number that the store holds.
    static std::vector<Ref<GameObject>> Objects(const char* name, int n, Transform* parent) {
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(GameObject::Create(name + std::to_string(i), parent));
        return out;
    }
    // Each call builds a fresh scene over the same database, which stands for the next launch of
    // the game. The menu and account references are replaced, but allIcons only grows, so a test
    // that walks it should call this once.
    void StartMenu() {
        M::ResetPlaySelection();
        engine.BuildScene([this] {
            menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
            GameObject* panel = GameObject::Create("createAccountPannel");
            // Hidden at first, so a visible panel after the first frame means that the menu opened
            // it.
            panel->SetActive(false);
            menu->createAccountPannel = panel;
            Transform* p = &panel->transform();
            auto field = [p](const char* name) {
                InputField* f = GameObject::Create(name, p)->AddComponent<InputField>();
                f->characterLimit = M::nameCharacterLimit;
                return f;
            };
            menu->driverInputField = field("driverInputField");
            menu->companyInputField = field("companyInputField");
            menu->playerProfilePannel = GameObject::Create("playerProfilePannel", p);
            menu->companyProfilePannel = GameObject::Create("companyProfilePannel", p);
            for (GameObject* o : {menu->playerProfilePannel.get(), menu->companyProfilePannel.get()}) o->SetActive(false);
            account = GameObject::Create("enterDataPannel", p)->AddComponent<CreateAccountPannel>();
            // The account component sits on the very object it hides while pictures are browsed,
            // so its methods must also work while that object is inactive.
            account->enterDataPannel = &account->gameObject();
            account->AvatarPannel = GameObject::Create("AvatarPannel", p);
            account->AvatarPannel->SetActive(false);
            account->driver_Hover = Objects("driver_Hover", 6, p);
            account->company_Hover = Objects("company_Hover", 6, p);
            account->front_DriverAvatars = Objects("front_DriverAvatars", 6, p);
            account->front_CompanyLogo = Objects("front_CompanyLogo", 6, p);
            account->typingSound = account->gameObject().AddComponent<AudioSource>();
            account->typingSound->clip = ClipFactory::Typing();
            // A looping clip does not end by itself, so when isPlaying() turns false the component
            // has stopped it.
            account->typingSound->loop = true;
            account->typingSound->playOnAwake = false;
            // Two small driver icons in different corners of the menu.
            for (int k = 0; k < 2; ++k) {
                auto* icons = GameObject::Create("ProfileIcons")->AddComponent<ProfileIcons>();
                icons->profileIcons = Objects("profileIcons", 6, &icons->transform());
                icons->gameObject().SetActive(true);
                allIcons.emplace_back(icons);
            }
        });
        engine.Step();
    }
    // Gives an index only when exactly one object is active. None or several give -2, which no
    // test expects: with 0 and 3 both active the count is 2 and the comparison fails.
    static int ShownIndex(const std::vector<Ref<GameObject>>& list) {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -2;
    }
    // Members are destroyed in reverse order, so the database outlives the engine that uses it.
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
    Engine engine;
    Ref<MainMenuHandler> menu;
    Ref<CreateAccountPannel> account;
    std::vector<Ref<ProfileIcons>> allIcons;
};

}  // namespace

TEST_F(ProfileTest, FirstStartOpensTheWelcomePanelWithTheDefaultNames) {
    StartMenu();
    EXPECT_TRUE(menu->createAccountPannel->activeSelf());
    EXPECT_EQ(menu->driverInputField->text(), "Player 01");
    EXPECT_EQ(menu->companyInputField->text(), "Company 01");
    EXPECT_EQ(ShownIndex(account->front_DriverAvatars), 0);
    EXPECT_EQ(ShownIndex(account->driver_Hover), 0);
}

TEST_F(ProfileTest, ANameOfItsOwnStopsTheWelcomeAndEmptyNamesRestoreTheDefaults) {
    StartMenu();
    menu->driverInputField->SetText("  Åsa Øst  ");
    menu->companyInputField->SetText("Nordic Haul");
    menu->PlayerProfileBtnpress();
    EXPECT_TRUE(menu->playerProfilePannel->activeSelf());
    EXPECT_EQ(menu->driverInputField->text(), "Player 01") << "reopening the driver's name shows what is stored";
    // Opening the driver's profile discarded the unsaved text, so the name has to be entered again
    // before it can be saved.
    menu->driverInputField->SetText("  Åsa Øst  ");
    menu->CreateAccountBtn();
    EXPECT_EQ(db->GetString("PlayerName"), "  Åsa Øst  ") << "stored exactly as typed";
    // The company name was typed only once: opening the driver's profile reloads the driver field
    // but leaves this one alone.
    EXPECT_EQ(db->GetString("CompanyName"), "Nordic Haul");
    EXPECT_FALSE(menu->playerProfilePannel->activeSelf());
    EXPECT_TRUE(menu->createAccountPannel->activeSelf()) << "the scene's own button closes the panel";

    // The saved names are now in the store, so this start stands for a returning player.
    StartMenu();
    EXPECT_FALSE(menu->createAccountPannel->activeSelf());
    EXPECT_EQ(menu->driverInputField->text(), "  Åsa Øst  ");

    menu->driverInputField->SetText("");
    menu->companyInputField->SetText("");
    menu->CreateAccountBtn();
    EXPECT_EQ(db->GetString("PlayerName"), "Player 01");
    EXPECT_EQ(db->GetString("CompanyName"), "Company 01");
    EXPECT_EQ(menu->driverInputField->text(), "Player 01") << "the fields show what was stored";
    StartMenu();
    EXPECT_TRUE(menu->createAccountPannel->activeSelf()) << "the default name brings the welcome back";
}

TEST_F(ProfileTest, ANameOfBlanksOnlyCountsAsEmpty) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Spaces, no-break spaces (U+00A0) and ideographic spaces (U+3000) are all blank.
    const Case cases[] = {{" ", "Player 01"}, {"      ", "Player 01"}, {"\u00a0 \u3000", "Player 01"},
                          {" Sam ", " Sam "}, {"\u00a0Jo", "\u00a0Jo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts over the names the previous case stored, so a save that left an old
        // name in place would fail.
        StartMenu();
        menu->driverInputField->SetText(c.typed);
        menu->companyInputField->SetText(c.typed);
        menu->CreateAccountBtn();
        EXPECT_EQ(db->GetString("PlayerName"), c.stored);
        // A blank entry gives each field its own default, while any other text is stored unchanged
        // in both.
        EXPECT_EQ(db->GetString("CompanyName"), std::string(c.stored) == "Player 01" ? "Company 01" : c.stored);
    }
    StartMenu();
    // The last case left a real name in the store, so the welcome can return only if the blank
    // name replaced it with the default.
    menu->driverInputField->SetText("   ");
    menu->CreateAccountBtn();
    StartMenu();
    EXPECT_TRUE(menu->createAccountPannel->activeSelf()) << "a blank name is no name: the welcome comes back";
}

TEST_F(ProfileTest, NameFieldsKeepTwentyCharactersWithoutControlCharacters) {
    StartMenu();
    // Counting without tab and newline: "Ünal" 4, "Haulage" 7, "Co." 3, a space, "Ltd" 3, a space
    // and the dash make 20. The result takes 23 bytes in UTF-8, so the limit must count characters
    // and not bytes.
    menu->driverInputField->SetText("Ünal\tHaulage\nCo. Ltd — 2024 and more");
    menu->CreateAccountBtn();
    const std::string stored = db->GetString("PlayerName");
    EXPECT_EQ(stored, "ÜnalHaulageCo. Ltd —") << "twenty characters, the tab and newline dropped";
}

TEST_F(ProfileTest, PictureThreeShowsOnTheBigPictureAndEverySmallIconButNotTheLogo) {
    db->SetInt("IsGameStartedFirstTime", 1);
    db->SetString("PlayerName", "Sam");
    // Logo 4 differs from the driver's first picture 0 and from the later choice 3, so mixing up
    // the two lists cannot pass by chance.
    db->SetInt("CompanyLogo", 4);
    StartMenu();
    menu->OpenCompanyPannelBtn();
    EXPECT_EQ(ShownIndex(account->front_DriverAvatars), 0);
    account->BrowseBtn();
    EXPECT_TRUE(account->AvatarPannel->activeSelf());
    EXPECT_FALSE(account->enterDataPannel->activeSelf());
    // The choice is stored and shown by this press itself; SaveBtn below has only to swap the
    // panels back.
    account->DriverAvatarBtn(3);
    EXPECT_EQ(db->GetInt("DriverAvatar"), 3);
    EXPECT_EQ(ShownIndex(account->driver_Hover), 3);
    EXPECT_EQ(ShownIndex(account->front_DriverAvatars), 3);
    account->SaveBtn();
    EXPECT_FALSE(account->AvatarPannel->activeSelf());
    EXPECT_TRUE(account->enterDataPannel->activeSelf());
    EXPECT_EQ(ShownIndex(account->front_CompanyLogo), 4) << "the logo stays the stored one";
    // The small icons belong to other objects in the menu, and are compared once the account has
    // been confirmed.
    menu->CreateAccountBtn();
    for (auto& icons : allIcons) EXPECT_EQ(ShownIndex(icons->profileIcons), 3);
    EXPECT_EQ(db->GetInt("CompanyLogo"), 4);

    // A company instance shows the stored logo's highlight when it becomes active.
    account->profile = 1;
    // Changing the profile field alone does not count as becoming active; the off and on cycle
    // makes the component run that step again, now for the company.
    account->gameObject().SetActive(false);
    account->gameObject().SetActive(true);
    EXPECT_EQ(ShownIndex(account->company_Hover), 4);
    account->CompanyLogoBtn(1);
    EXPECT_EQ(db->GetInt("CompanyLogo"), 1);
    EXPECT_EQ(ShownIndex(account->front_CompanyLogo), 1);
    // The separation holds the other way too: picking logo 1 leaves the driver's picture at 3.
    EXPECT_EQ(db->GetInt("DriverAvatar"), 3);
}

TEST_F(ProfileTest, TheTypingSoundRunsWhileKeysFollowWithinAThirdOfASecond) {
    StartMenu();
    AudioSource* click = account->typingSound;
    // Keys come 0.2 s apart, inside the 0.3 s limit. Each one has to restart the countdown: if
    // only the first key counted, the sound would stop at 0.3 s and the check at 0.4 s would fail.
    for (int key = 0; key < 4; ++key) {
        account->OnValueChange();
        engine.RunFor(0.2f);
        EXPECT_TRUE(click->isPlaying()) << "key " << key;
    }
    // 0.2 s have already passed since the last key, so this brings the pause to 0.35 s, just over
    // the limit.
    engine.RunFor(0.15f);
    EXPECT_FALSE(click->isPlaying()) << "0.3 s after the last key";

    menu->createAccountPannel->SetActive(false);
    // Called directly although the panel is hidden, so the handler itself must refuse to start the
    // sound.
    account->OnValueChange();
    EXPECT_FALSE(click->isPlaying()) << "silent while the panel is hidden";
}
