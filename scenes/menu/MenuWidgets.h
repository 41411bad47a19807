#pragma once
// The menu's look and the small widget helpers its panels are built from: colours, labels,
// big and round buttons, full-screen panels of the chain and dialogs laid over it.
#include "engine/core/Core.h"
#include "engine/ui/UIFactory.h"
#include "game/frontend/FitInsideParent.h"

#include <string>
#include <string_view>

namespace haulage::menu_widgets {

// --- Look ---------------------------------------------------------------------------------
inline const Vec4 kInk{0.05f, 0.07f, 0.11f, 1.0f};           // panel backgrounds
inline const Vec4 kPanel{0.09f, 0.12f, 0.18f, 1.0f};         // dialogs: opaque, nothing shows through
inline const Vec4 kBar{0.03f, 0.04f, 0.07f, 0.78f};          // the top bar and bottom strips
inline const Vec4 kGo{0.20f, 0.72f, 0.28f, 1.0f};            // forward buttons
inline const Vec4 kBack{0.30f, 0.34f, 0.42f, 1.0f};          // back buttons
inline const Vec4 kBlue{0.12f, 0.50f, 0.92f, 1.0f};
inline const Vec4 kOrange{1.0f, 0.62f, 0.10f, 1.0f};
inline const Vec4 kGold{1.0f, 0.80f, 0.20f, 1.0f};
inline const Vec4 kWhite{1.0f};
inline const Vec4 kDim{0.0f, 0.0f, 0.0f, 0.62f};
inline const Vec4 kMuted{0.70f, 0.75f, 0.82f, 1.0f};

inline constexpr float kTopBar = 124.0f;  // canvas units
inline constexpr int kLevels = 10;

inline RectTransform* RT(Component* c) { return c->GetComponent<RectTransform>(); }
inline Transform* T(Component* c) { return &c->transform(); }

inline Text* Label(Transform* parent, std::string name, std::string text, float size, Vec2 anchor, Vec2 pos, Vec2 box,
            TextAnchor align = TextAnchor::MiddleCenter, Vec4 color = kWhite, bool bold = true) {
    Text* t = UIFactory::CreateText(parent, std::move(name), std::move(text), size, align, color);
    t->bold = bold;
    t->shadow = true;
    RT(t)->Place(anchor, pos, box);
    return t;
}

inline Button* BigButton(Transform* parent, std::string name, std::string label, Vec4 color, Vec2 anchor, Vec2 pos,
                  Vec2 size = {380.0f, 130.0f}) {
    Button* b = UIFactory::CreateButton(parent, std::move(name), std::move(label), color, size);
    RT(b)->Place(anchor, pos, size);
    return b;
}

inline Button* RoundButton(Transform* parent, std::string name, std::string_view icon, Vec4 color, Vec2 anchor, Vec2 pos,
                    float d = 132.0f) {
    Button* b = UIFactory::CreateIconButton(parent, std::move(name), icon, color, d);
    RT(b)->Place(anchor, pos, {d, d});
    return b;
}

// A full-screen panel of the chain (hidden unless it is the title).
inline GameObject* ChainPanel(Transform* canvas, std::string name, Vec4 color) {
    Image* p = UIFactory::CreatePanel(canvas, std::move(name), color, {});
    RT(p)->ignoreSafeArea = true;
    RT(p)->Stretch();
    p->raycastTarget = color.a > 0.0f;
    return &p->gameObject();
}

// A dialog laid over the chain: a dimmed screen (taking touches) with a box in its middle,
// shrunk to fit a narrow screen; its title keeps clear of the close button's corner.
inline constexpr float kCloseSize = 104.0f;
struct Dialog {
    GameObject* root;
    Transform* box;
};
inline Dialog MakeDialog(Transform* canvas, std::string name, std::string title, Vec2 size) {
    Image* dim = UIFactory::CreatePanel(canvas, std::move(name), kDim, {});
    RT(dim)->ignoreSafeArea = true;
    Image* box = UIFactory::CreatePanel(T(dim), "Box", kPanel);
    RT(box)->Place({0.5f, 0.5f}, {0.0f, -20.0f}, size);
    box->gameObject().AddComponent<FitInsideParent>();
    Text* heading = Label(T(box), "Title", std::move(title), 62.0f, {0.5f, 1.0f}, {0.0f, -30.0f},
                          {size.x - 2.0f * (kCloseSize + 40.0f), 90.0f}, TextAnchor::MiddleCenter, kGold);
    heading->bestFit = true;
    dim->gameObject().SetActive(false);
    return {&dim->gameObject(), T(box)};
}

inline Button* CloseButton(Transform* box, std::string name) {
    // Inside the box's corner, so that it stays on screen however the box is shrunk.
    return RoundButton(box, std::move(name), "cross", Vec4(0.85f, 0.22f, 0.20f, 1.0f), {1.0f, 1.0f}, {-20.0f, -20.0f},
                       kCloseSize);
}

// A strip of buttons across the top of a panel, right of its picture, with a caption that
// says what the buttons choose; its buttons share its width (`PlaceInRow`), so that it fits
// a tablet as well as a wide phone.
inline constexpr float kStripLeft = 230.0f, kStripHeight = 156.0f, kStripCaption = 40.0f;
inline RectTransform* HeaderStrip(Transform* panel, std::string name, std::string caption) {
    RectTransform* strip = UIFactory::CreateRect(panel, std::move(name));
    strip->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    strip->pivot = {0.0f, 1.0f};
    strip->sizeDelta = {-kStripLeft - 40.0f, kStripHeight};
    strip->anchoredPosition = {kStripLeft, -kTopBar - 14.0f};
    Text* c = Label(T(strip), "StripCaption", std::move(caption), 30.0f, {0.0f, 1.0f}, {6.0f, 0.0f}, {600.0f, kStripCaption},
                    TextAnchor::MiddleLeft, kMuted);
    c->wrap = false;
    return strip;
}
inline void PlaceInRow(RectTransform* r, int i, int count, float gap = 20.0f) {
    const float a = static_cast<float>(i) / count, b = static_cast<float>(i + 1) / count;
    r->SetAnchors({a, 0.0f}, {b, 0.0f});
    r->pivot = {0.5f, 0.0f};
    r->sizeDelta = {-gap, kStripHeight - kStripCaption - 6.0f};
    r->anchoredPosition = {0.0f, 0.0f};
}

template <class T, class... A> inline void Bind(Button* b, T* target, void (T::*m)(A...)) { b->onClick.AddListener(target, m); }

}  // namespace haulage::menu_widgets
