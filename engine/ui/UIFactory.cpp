/*
 * Builds ready-made widgets: a function creates the game object, adds the components and child
 * objects the widget needs, connects them and returns the main component. Make supplies an object
 * with its RectTransform, and Label the text used on buttons, toggles and input fields. Texts,
 * button icons, ticks and the slider's fill have raycastTarget off, so a touch on them goes to
 * what lies behind. Callers can still change the returned component, for example to place it or to
 * add listeners.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Toggle.h"

namespace haulage {
namespace {

// sizeDelta is the real size only while the anchors coincide; a caller about to stretch the
// rectangle passes zero.
GameObject* Make(Transform* parent, std::string name, Vec2 size) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return o;
}

// Covers the whole parent until the caller sets its own insets, and takes no touches, so a press
// on the words reaches the widget beneath.
Text* Label(Transform* parent, std::string name, std::string text, float size, TextAnchor align, Vec4 color) {
    GameObject* o = Make(parent, std::move(name), Vec2(0.0f));
    o->GetComponent<RectTransform>()->Stretch();
    Text* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

}  // namespace

Canvas* UIFactory::CreateCanvas(std::string name, int sortingOrder) {
    GameObject* o = GameObject::Create(std::move(name));
    o->AddComponent<RectTransform>();
    Canvas* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

RectTransform* UIFactory::CreateRect(Transform* parent, std::string name) {
    RectTransform* rt = Make(parent, std::move(name), Vec2(0.0f))->GetComponent<RectTransform>();
    rt->Stretch();
    return rt;
}

Image* UIFactory::CreatePanel(Transform* parent, std::string name, Vec4 color, std::string_view sprite) {
    GameObject* o = Make(parent, std::move(name), Vec2(0.0f));
    o->GetComponent<RectTransform>()->Stretch();
    Image* img = o->AddComponent<Image>();
    img->color = color;
    if (!sprite.empty()) {
        img->SetSprite(sprite);
        img->type = ImageType::Sliced;
    }
    return img;
}

Image* UIFactory::CreateImage(Transform* parent, std::string name, std::string_view sprite, Vec4 color) {
    GameObject* o = Make(parent, std::move(name), Vec2(100.0f));
    Image* img = o->AddComponent<Image>();
    img->color = color;
    if (!sprite.empty()) {
        img->SetSprite(sprite);
        img->preserveAspect = true;
    }
    return img;
}

Image* UIFactory::CreateFillImage(Transform* parent, std::string name, std::string_view sprite, FillMethod method,
                                  float amount, Vec4 color) {
    Image* img = CreateImage(parent, std::move(name), sprite, color);
    img->type = ImageType::Filled;
    img->fillMethod = method;
    img->fillAmount = amount;
    // CreateImage turns this on when there is a sprite; here the image is to take its full
    // rectangle, so that fillAmount is a share of the whole.
    img->preserveAspect = false;
    return img;
}

Text* UIFactory::CreateText(Transform* parent, std::string name, std::string text, float fontSize, TextAnchor alignment,
                            Vec4 color) {
    return Label(parent, std::move(name), std::move(text), fontSize, alignment, color);
}

Button* UIFactory::CreateButton(Transform* parent, std::string name, std::string label, Vec4 color, Vec2 size) {
    GameObject* o = Make(parent, std::move(name), size);
    Image* img = o->AddComponent<Image>();
    img->SetSprite("button");
    img->type = ImageType::Sliced;
    img->color = color;
    Button* b = o->AddComponent<Button>();
    b->targetGraphic = img;
    // The font follows the height: 80 units give 33.6, and from about 105 units up it stays at 44.
    Text* t = Label(&o->transform(), "Text", std::move(label), std::min(44.0f, size.y * 0.42f), TextAnchor::MiddleCenter,
                    textColor);
    t->bold = true;
    t->shadow = true;
    t->bestFit = true;
    // On buttons lower than about 33 units the font size is already below this minimum; the search
    // in Text then cuts the minimum down and uses the font size itself.
    t->bestFitMinSize = 14.0f;
    t->GetComponent<RectTransform>()->Stretch(16, 10, 16, 14);  // the lit face sits above the lip
    return b;
}

Button* UIFactory::CreateIconButton(Transform* parent, std::string name, std::string_view icon, Vec4 color, float d) {
    GameObject* o = Make(parent, std::move(name), Vec2(d));
    Image* img = o->AddComponent<Image>();
    img->SetSprite("circle");
    img->color = color;
    // Touches count only where the circle is at least half opaque, so the corners of the square
    // rectangle do not press the button.
    img->alphaHitTestMinimumThreshold = 0.5f;
    Button* b = o->AddComponent<Button>();
    b->targetGraphic = img;
    Image* ic = CreateImage(&o->transform(), "Icon", icon, textColor);
    ic->raycastTarget = false;
    ic->GetComponent<RectTransform>()->Stretch(d * 0.2f, d * 0.2f, d * 0.2f, d * 0.2f);
    return b;
}

Toggle* UIFactory::CreateToggle(Transform* parent, std::string name, std::string label, bool isOn) {
    GameObject* o = Make(parent, std::move(name), Vec2(360.0f, 72.0f));
    Image* hit = o->AddComponent<Image>();
    hit->color = Vec4(0.0f);  // the whole row takes touches
    Toggle* t = o->AddComponent<Toggle>();
    GameObject* bg = Make(&o->transform(), "Background", Vec2(64.0f));
    bg->GetComponent<RectTransform>()->Place({0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    Image* box = bg->AddComponent<Image>();
    box->SetSprite("rounded");
    box->type = ImageType::Sliced;
    box->pixelsPerUnitMultiplier = 2.0f;
    GameObject* tick = Make(&bg->transform(), "Checkmark", Vec2(0.0f));
    tick->GetComponent<RectTransform>()->Stretch(8, 8, 8, 8);
    Image* mark = tick->AddComponent<Image>();
    mark->SetSprite("tick");
    mark->color = buttonColor;
    mark->raycastTarget = false;
    Text* l = Label(&o->transform(), "Label", std::move(label), 34.0f, TextAnchor::MiddleLeft, textColor);
    // Clears the 64 unit box and leaves a gap of 20.
    l->GetComponent<RectTransform>()->Stretch(84, 0, 0, 0);
    t->targetGraphic = box;
    t->graphic = mark;
    // graphic has to be assigned first, because the setter shows or hides it.
    t->SetIsOnWithoutNotify(isOn);
    // A new toggle is already off, so the call above returns early for false and leaves the tick
    // as it was; this line hides it.
    mark->SetEnabled(isOn);
    return t;
}

Slider* UIFactory::CreateSlider(Transform* parent, std::string name, float minValue, float maxValue, float value) {
    GameObject* o = Make(parent, std::move(name), Vec2(440.0f, 40.0f));
    Slider* s = o->AddComponent<Slider>();
    GameObject* bg = Make(&o->transform(), "Background", Vec2(0.0f));
    bg->GetComponent<RectTransform>()->Stretch(0, 8, 0, 8);
    Image* track = bg->AddComponent<Image>();
    track->SetSprite("rounded");
    track->type = ImageType::Sliced;
    track->pixelsPerUnitMultiplier = 3.0f;
    track->color = Vec4(0.25f, 0.27f, 0.32f, 1.0f);
    RectTransform* area = CreateRect(&o->transform(), "Fill Area");
    // Same insets as the track, so the fill lies exactly over it: 40 units less 8 above and 8
    // below leaves 24.
    area->Stretch(0, 8, 0, 8);
    GameObject* fill = Make(&area->transform(), "Fill", Vec2(0.0f));
    Image* fi = fill->AddComponent<Image>();
    fi->SetSprite("rounded");
    fi->type = ImageType::Sliced;
    fi->pixelsPerUnitMultiplier = 3.0f;
    fi->color = accentColor;
    fi->raycastTarget = false;
    RectTransform* handleArea = CreateRect(&o->transform(), "Handle Slide Area");
    GameObject* handle = Make(&handleArea->transform(), "Handle", Vec2(0.0f));
    RectTransform* hrt = handle->GetComponent<RectTransform>();
    hrt->sizeDelta = Vec2(56.0f, 16.0f);
    Image* hi = handle->AddComponent<Image>();
    hi->SetSprite("circle");
    s->fillRect = fill->GetComponent<RectTransform>();
    s->handleRect = hrt;
    s->targetGraphic = hi;
    s->minValue = minValue;
    s->maxValue = maxValue;
    // Set last, when the range and the rectangles that display the value are in place; listeners
    // are not called for the starting value.
    s->SetValueWithoutNotify(value);
    return s;
}

InputField* UIFactory::CreateInputField(Transform* parent, std::string name, std::string placeholder, int limit) {
    GameObject* o = Make(parent, std::move(name), Vec2(560.0f, 96.0f));
    Image* box = o->AddComponent<Image>();
    box->SetSprite("rounded");
    box->type = ImageType::Sliced;
    box->pixelsPerUnitMultiplier = 1.5f;
    InputField* f = o->AddComponent<InputField>();
    f->targetGraphic = box;
    f->characterLimit = limit;
    f->pressedColor = Vec4(0.92f, 0.95f, 1.0f, 1.0f);
    Text* t = Label(&o->transform(), "Text", "", 38.0f, TextAnchor::MiddleLeft, Vec4(0.08f, 0.09f, 0.12f, 1.0f));
    // Text places the caret by measuring along a single line, so the field keeps its text on one.
    t->wrap = false;
    t->GetComponent<RectTransform>()->Stretch(24, 8, 24, 8);
    Text* ph = Label(&o->transform(), "Placeholder", std::move(placeholder), 38.0f, TextAnchor::MiddleLeft,
                     Vec4(0.45f, 0.47f, 0.52f, 1.0f));
    ph->wrap = false;
    // Same insets, font size and alignment as the text, so typed letters start where the
    // placeholder did.
    ph->GetComponent<RectTransform>()->Stretch(24, 8, 24, 8);
    f->textComponent = t;
    f->placeholder = ph;
    return f;
}

ScrollRect* UIFactory::CreateScrollView(Transform* parent, std::string name, bool vertical, bool horizontal) {
    GameObject* o = Make(parent, std::move(name), Vec2(600.0f, 400.0f));
    Image* bg = o->AddComponent<Image>();
    bg->SetSprite("panel");
    bg->type = ImageType::Sliced;
    bg->color = Vec4(0.0f, 0.0f, 0.0f, 0.35f);
    ScrollRect* s = o->AddComponent<ScrollRect>();
    s->vertical = vertical;
    s->horizontal = horizontal;
    RectTransform* vp = CreateRect(&o->transform(), "Viewport");
    vp->gameObject().AddComponent<RectMask2D>();
    RectTransform* content = CreateRect(&vp->transform(), "Content");
    // Replaces the stretch from CreateRect: the anchors span the top edge only, so the width
    // follows the viewport while the height is the content's own. With the pivot in the top left
    // corner, added height extends the content downwards.
    content->anchorMin = Vec2(0.0f, 1.0f);
    content->anchorMax = Vec2(1.0f, 1.0f);
    content->pivot = Vec2(0.0f, 1.0f);
    content->anchoredPosition = Vec2(0.0f);
    // x is added to the anchored width, so 0 means as wide as the viewport; 1000 is only a
    // starting height, to be set to the length of what goes inside.
    content->sizeDelta = Vec2(0.0f, 1000.0f);
    s->viewport = vp;
    s->content = content;
    return s;
}

}  // namespace haulage
