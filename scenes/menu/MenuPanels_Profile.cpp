// The create-account panel's contents (names, driver picture, company logo) and the small
// driver picture in the top bar.
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "game/frontend/CreateAccountPannel.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/ProfileIcons.h"
#include "scenes/menu/MenuPanels.h"
#include "scenes/menu/MenuWidgets.h"

#include <string>

namespace haulage::menu_panels {

using namespace menu_widgets;

namespace {
// Builds the account dialog's two views, name entry and picture choice, and the driver picture in
// the top bar. A picture is known by its index alone: Picture turns it into a coloured badge with
// an icon, so the large pictures, the choices and the top bar look alike for the same index. Two
// CreateAccountPannel components handle the driver and the company and share the same lists, while
// names and saving go to the MainMenuHandler.
constexpr int kPictures = 6;
// The three tables are read with the same index, so raising kPictures needs a new entry in each; a
// forgotten one would leave a clear colour or a null icon name.
const Vec4 kPictureColours[kPictures] = {{0.85f, 0.30f, 0.20f, 1.0f}, {0.20f, 0.55f, 0.90f, 1.0f},
                                         {0.25f, 0.70f, 0.35f, 1.0f}, {0.95f, 0.70f, 0.15f, 1.0f},
                                         {0.60f, 0.35f, 0.85f, 1.0f}, {0.30f, 0.75f, 0.75f, 1.0f}};
const char* const kAvatarIcons[kPictures] = {"steering_wheel", "star", "gear", "hand", "coin", "play"};
const char* const kLogoIcons[kPictures] = {"star", "gear", "coin", "tick", "ring", "gauge"};

// A driver picture (a round badge) or a company logo (a square one) of index i.
Image* Picture(Transform* parent, const std::string& name, int i, float size, bool logo) {
    // The index is not checked, so it must be from 0 to kPictures - 1. Driver and company pictures
    // share the colours and differ in shape and icon.
    Image* badge = UIFactory::CreateImage(parent, name, logo ? "rounded" : "circle", kPictureColours[i]);
    if (logo) badge->type = ImageType::Sliced;
    badge->preserveAspect = false;
    RT(badge)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {size, size});
    // The badge and its icon ignore the pointer, so that a click on a picture reaches the button
    // it lies on.
    badge->raycastTarget = false;
    Image* icon = UIFactory::CreateImage(T(badge), "PictureIcon", logo ? kLogoIcons[i] : kAvatarIcons[i]);
    RT(icon)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.6f, size * 0.6f});
    icon->raycastTarget = false;
    return badge;
}

// A spot holding every picture of a kind, one shown at a time.
std::vector<Ref<GameObject>> PictureStack(Transform* parent, const char* prefix, Vec2 at, float size, bool logo) {
    // The pictures are all centred on one spot and overlap, so only one may be active at a time;
    // the first is shown until another is chosen. The returned list keeps picture i at position i.
    RectTransform* spot = UIFactory::CreateRect(parent, std::string(prefix) + "Spot");
    spot->Place({0.0f, 1.0f}, at, {size, size});
    std::vector<Ref<GameObject>> out;
    for (int i = 0; i < kPictures; ++i) {
        Image* p = Picture(&spot->transform(), prefix + std::to_string(i), i, size, logo);
        p->gameObject().SetActive(i == 0);
        out.emplace_back(&p->gameObject());
    }
    return out;
}

GameObject* Outline(Transform* parent, const std::string& name, Vec2 at, Vec2 size) {
    Image* o = UIFactory::CreatePanel(parent, name, kGold, "outline");
    // Grows the given rectangle by 8 on each side from its top left corner: (600, -80) sized 700
    // by 110 becomes (592, -72) sized 716 by 126. Callers pass the field's own rectangle.
    RT(o)->Place({0.0f, 1.0f}, at - Vec2(8.0f, -8.0f), size + Vec2(16.0f));
    o->raycastTarget = false;
    o->gameObject().SetActive(false);
    return &o->gameObject();
}
}  // namespace

// Fills the box with both views, leaving name entry visible and the choices hidden. The driver
// component is set up first because the company one copies its references at the end.
void BuildCreateAccount(GameObject* panel, Transform* box, MainMenuHandler* menu) {
    // Names and the large pictures.
    RectTransform* enter = UIFactory::CreateRect(box, "enterDataPannel");
    enter->Stretch(0, 0, 0, 110);
    Transform* e = &enter->transform();
    auto* driverSide = enter->gameObject().AddComponent<CreateAccountPannel>();
    // Profile 0 is the driver and 1 the company; the value is what tells the two instances of the
    // component apart.
    driverSide->profile = 0;
    driverSide->enterDataPannel = &enter->gameObject();
    auto* typing = enter->gameObject().AddComponent<AudioSource>();
    typing->clip = ClipFactory::Typing();
    // The typing sound loops and does not play by itself, so it stays silent until something
    // starts it.
    typing->loop = true;
    typing->playOnAwake = false;
    driverSide->typingSound = typing;

    driverSide->front_DriverAvatars = PictureStack(e, "front_DriverAvatars", {50.0f, -30.0f}, 200.0f, false);
    driverSide->front_CompanyLogo = PictureStack(e, "front_CompanyLogo", {50.0f, -270.0f}, 200.0f, true);
    // Describes one name row. The two Ref pointers aim at fields of the menu, so the loop can
    // store what it creates directly there; they are used only during this call.
    struct Row {
        const char* button;
        const char* label;
        void (MainMenuHandler::*press)();
        const char* field;
        Ref<InputField>* fieldRef;
        const char* outline;
        Ref<GameObject>* outlineRef;
        float y;
    };
    const Row rows[2] = {
        {"PlayerProfileBtnpress", "DRIVER", &MainMenuHandler::PlayerProfileBtnpress, "driverInputField",
         &menu->driverInputField, "playerProfilePannel", &menu->playerProfilePannel, -80.0f},
        {"CompanyProfileBtnPress", "COMPANY", &MainMenuHandler::CompanyProfileBtnPress, "companyInputField",
         &menu->companyInputField, "companyProfilePannel", &menu->companyProfilePannel, -320.0f},
    };
    // The rows are 240 apart, like the large pictures beside them, so each name stays level with
    // its picture.
    for (const Row& r : rows) {
        Button* b = BigButton(e, r.button, r.label, kBlue, {0.0f, 1.0f}, {290.0f, r.y}, {280.0f, 110.0f});
        Bind(b, menu, r.press);
        *r.outlineRef = Outline(e, r.outline, {600.0f, r.y}, {700.0f, 110.0f});
        // The length limit comes from the MainMenuHandler, so the field and the controller share
        // one value.
        InputField* field = UIFactory::CreateInputField(e, r.field, "Type a name", MainMenuHandler::nameCharacterLimit);
        RT(field)->Place({0.0f, 1.0f}, {600.0f, r.y}, {700.0f, 110.0f});
        // Both fields report to the driver component, and the new text is dropped: the handler
        // only signals that something was typed.
        field->onValueChanged.AddListener([s = Ref<CreateAccountPannel>(driverSide)](const std::string&) {
            if (s) s->OnValueChange();
        });
        *r.fieldRef = field;
    }
    Button* browse = BigButton(e, "BrowseBtn", "PICTURES", kOrange, {0.0f, 0.0f}, {50.0f, 40.0f}, {360.0f, 120.0f});
    Bind(browse, driverSide, &CreateAccountPannel::BrowseBtn);
    Button* save = BigButton(e, "CreateAccountBtn", "SAVE", kGo, {1.0f, 0.0f}, {-50.0f, 40.0f}, {360.0f, 120.0f});
    // Bound before the listener that hides the panel, so the names are handled while the dialog is
    // still showing.
    Bind(save, menu, &MainMenuHandler::CreateAccountBtn);
    // Saved names close the dialog (the controller leaves that to the dialog's own buttons).
    save->onClick.AddListener([panel = Ref<GameObject>(panel)] {
        if (panel) panel->SetActive(false);
    });

    // The picture and logo choices.
    RectTransform* avatars = UIFactory::CreateRect(box, "AvatarPannel");
    // The same insets as the name view, so the two take up the same area and one can replace the
    // other.
    avatars->Stretch(0, 0, 0, 110);
    Transform* a = &avatars->transform();
    driverSide->AvatarPannel = &avatars->gameObject();
    // The company side is a second instance, so that each kind shows its stored choice.
    RectTransform* companyRow = UIFactory::CreateRect(a, "CompanyLogos");
    // The row fills its parent, so the company buttons are placed from the same corner as the
    // driver ones although they have a different parent.
    companyRow->Stretch();
    auto* companySide = companyRow->gameObject().AddComponent<CreateAccountPannel>();
    companySide->profile = 1;
    // A button is 150 + 20 = 170 wide and the step is 180, leaving 10 between them; the sixth
    // starts at 170 + 5 * 180 = 1070.
    const float size = 150.0f, step = 180.0f, x0 = 170.0f;
    Label(a, "DriverPictureTitle", "DRIVER PICTURE", 40.0f, {0.0f, 1.0f}, {60.0f, -10.0f}, {600.0f, 60.0f},
          TextAnchor::MiddleLeft, kGold);
    Label(a, "CompanyLogoTitle", "COMPANY LOGO", 40.0f, {0.0f, 1.0f}, {60.0f, -250.0f}, {600.0f, 60.0f},
          TextAnchor::MiddleLeft, kGold);
    for (int kind = 0; kind < 2; ++kind) {
        const bool logo = kind == 1;
        // Company buttons go under the object that carries the company component, driver buttons
        // directly under the view.
        Transform* parent = logo ? &companyRow->transform() : a;
        for (int i = 0; i < kPictures; ++i) {
            const std::string n = std::to_string(i);
            Button* b = UIFactory::CreateButton(parent, (logo ? "CompanyLogoBtn" : "DriverAvatarBtn") + n, "",
                                                Vec4(0.14f, 0.17f, 0.24f, 1.0f), {size + 20.0f, size + 20.0f});
            RT(b)->Place({0.0f, 1.0f}, {x0 + i * step, logo ? -320.0f : -80.0f}, {size + 20.0f, size + 20.0f});
            // Each kind calls its own component with the picture's index, so a press works with
            // the right profile.
            if (logo) b->onClick.AddListener(companySide, &CreateAccountPannel::CompanyLogoBtn, i);
            else b->onClick.AddListener(driverSide, &CreateAccountPannel::DriverAvatarBtn, i);
            Picture(T(b), "Picture", i, size, logo);
            Image* hover = UIFactory::CreatePanel(T(b), (logo ? "company_Hover" : "driver_Hover") + n, kGold, "outline");
            RT(hover)->Stretch(-8, -8, -8, -8);
            hover->raycastTarget = false;
            // Outlines of both kinds are collected on the driver component first and copied to the
            // company one below.
            hover->gameObject().SetActive(false);
            (logo ? driverSide->company_Hover : driverSide->driver_Hover).emplace_back(&hover->gameObject());
        }
    }
    Bind(BigButton(a, "SaveBtn", "DONE", kGo, {1.0f, 0.0f}, {-50.0f, 40.0f}, {360.0f, 120.0f}), driverSide,
         &CreateAccountPannel::SaveBtn);
    // Hidden only once the choices are built; the name view is the one left showing.
    avatars->gameObject().SetActive(false);
    // Both sides know every list: the save shows both large pictures.
    companySide->AvatarPannel = driverSide->AvatarPannel;
    // These assignments copy the lists as they stand, so they must come after the loops that fill
    // them. An entry added to the driver component later would be missing from the company one.
    companySide->enterDataPannel = driverSide->enterDataPannel;
    companySide->driver_Hover = driverSide->driver_Hover;
    companySide->company_Hover = driverSide->company_Hover;
    companySide->front_DriverAvatars = driverSide->front_DriverAvatars;
    companySide->front_CompanyLogo = driverSide->front_CompanyLogo;
    companySide->typingSound = driverSide->typingSound;
}

// The button is fully transparent and serves as the click area, while the pictures on it ignore
// the pointer. All driver pictures are stacked on it and listed in index order in a ProfileIcons
// component, with the first shown to begin with.
void BuildProfileIcon(Transform* topBar, MainMenuHandler* menu) {
    Button* b = UIFactory::CreateButton(topBar, "OpenCompanyPannelBtn", "", Vec4(0.0f, 0.0f, 0.0f, 0.0f), {104.0f, 104.0f});
    RT(b)->Place({0.0f, 0.5f}, {330.0f, 0.0f}, {104.0f, 104.0f});
    Bind(b, menu, &MainMenuHandler::OpenCompanyPannelBtn);
    auto* icons = b->gameObject().AddComponent<ProfileIcons>();
    for (int i = 0; i < kPictures; ++i) {
        // At 96 inside a button of 104, the badge leaves a margin of 4 on each side.
        Image* p = Picture(T(b), "profileIcons" + std::to_string(i), i, 96.0f, false);
        p->gameObject().SetActive(i == 0);
        icons->profileIcons.emplace_back(&p->gameObject());
    }
}

}  // namespace haulage::menu_panels
