#pragma once
// Ready-made widgets for scene builders, styled alike (rounded, bevelled buttons; bold
// labels with a soft shadow). Each is a new object under `parent` (a canvas's or a
// panel's transform), centred at 0,0 with a sensible size: place it afterwards with its
// RectTransform (Place, Stretch, fields).
//
//   Canvas* canvas = UIFactory::CreateCanvas("HUD");
//   Image* panel = UIFactory::CreatePanel(&canvas->transform(), "mainMenuPannel");
//   Button* next = UIFactory::CreateButton(&panel->transform(), "MainMenuNextBtn", "NEXT");
//   next->GetComponent<RectTransform>()->Place({1, 0}, {-40, 40}, {320, 110});
//   next->onClick.AddListener(menu, &MainMenuHandler::MainMenuNextBtn);
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <string_view>

namespace haulage {

class Transform;

class UIFactory {
public:
    static inline Vec4 buttonColor{0.12f, 0.50f, 0.92f, 1.0f};
    static inline Vec4 panelColor{0.07f, 0.09f, 0.13f, 0.90f};
    static inline Vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
    static inline Vec4 accentColor{1.0f, 0.62f, 0.10f, 1.0f};

    static Canvas* CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
    // An empty object with a rectangle spanning its parent.
    static RectTransform* CreateRect(Transform* parent, std::string name);
    // A rounded panel spanning its parent.
    static Image* CreatePanel(Transform* parent, std::string name, Vec4 color = panelColor,
                              std::string_view sprite = "panel");
    // 100x100; an atlas sprite keeps its shape (preserveAspect); none: a plain colour.
    static Image* CreateImage(Transform* parent, std::string name, std::string_view sprite = {},
                              Vec4 color = Vec4(1.0f));
    // A filled image (gauges, bars): the fill shows `amount` of it.
    static Image* CreateFillImage(Transform* parent, std::string name, std::string_view sprite, FillMethod method,
                                  float amount, Vec4 color = Vec4(1.0f));
    // Spans its parent; no touches (they go to what is beneath, e.g. the button).
    static Text* CreateText(Transform* parent, std::string name, std::string text, float fontSize = 36.0f,
                            TextAnchor alignment = TextAnchor::MiddleCenter, Vec4 color = textColor);
    // A bevelled button with a bold label (child "Text").
    static Button* CreateButton(Transform* parent, std::string name, std::string label, Vec4 color = buttonColor,
                                Vec2 size = {320.0f, 110.0f});
    // A round button showing an atlas icon (child "Icon").
    static Button* CreateIconButton(Transform* parent, std::string name, std::string_view icon,
                                    Vec4 color = buttonColor, float diameter = 120.0f);
    // A box with a tick (children "Background", "Checkmark", "Label").
    static Toggle* CreateToggle(Transform* parent, std::string name, std::string label, bool isOn = false);
    // Track, fill and round handle (children "Background", "Fill Area/Fill", "Handle Slide Area/Handle").
    static Slider* CreateSlider(Transform* parent, std::string name, float minValue = 0.0f, float maxValue = 1.0f,
                                float value = 0.0f);
    // A white rounded box (children "Text", "Placeholder").
    static InputField* CreateInputField(Transform* parent, std::string name, std::string placeholder,
                                        int characterLimit = 0);
    // A clipped viewport (child "Viewport") with a content object ("Content", top-anchored,
    // 1000 units tall to start with: size it to what it holds).
    static ScrollRect* CreateScrollView(Transform* parent, std::string name, bool vertical = true,
                                        bool horizontal = false);
};

}  // namespace haulage
