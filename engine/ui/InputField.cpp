/*
 * Edits one line of UTF-8 text with a caret counted in code points, not bytes. Typed text and keys
 * act only while the field is focused; each edit decodes the text, changes the code points and
 * encodes it again. Activating or deactivating only asks the EventSystem to change its selection,
 * while OnSelect and OnDeselect switch the focus state, SDL's text input and the text kept for
 * Escape. LateUpdate then copies the text and the caret to the Text component and shows or hides
 * the placeholder.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/input/Clipboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <limits>

namespace haulage {

// `room` counts kept code points, so dropped control characters use none of it: with room 3, "a",
// a newline and "bcd" give "abc".
std::string InputField::Filtered(std::string_view utf8, std::size_t room) const {
    std::vector<char32_t> kept;
    for (char32_t cp : Utf8::Decode(utf8)) {
        if (kept.size() >= room) break;
        if (!Utf8::IsControl(cp)) kept.push_back(cp);
    }
    return Utf8::Encode(kept);
}

void InputField::Changed(bool notify) {
    if (notify) onValueChanged.Invoke(text_);
}

// Compares the filtered result, not the argument, so input that filters down to the present text
// raises no event. The caret still moves to the end.
void InputField::SetText(std::string_view utf8) {
    std::string before = text_;
    SetTextWithoutNotify(utf8);
    if (text_ != before) Changed(true);
}

void InputField::SetTextWithoutNotify(std::string_view utf8) {
    std::size_t room = characterLimit > 0 ? std::size_t(characterLimit) : std::numeric_limits<std::size_t>::max();
    text_ = Filtered(utf8, room);
    caret_ = int(Utf8::Length(text_));
}

void InputField::Insert(std::string_view utf8) {
    if (readOnly) return;
    auto cps = Utf8::Decode(text_);
    std::size_t room = std::numeric_limits<std::size_t>::max();
    // Compared before subtracting because the sizes are unsigned: a limit of 5 set on a text of 7
    // gives room 0, not a huge number.
    if (characterLimit > 0) room = cps.size() >= std::size_t(characterLimit) ? 0 : std::size_t(characterLimit) - cps.size();
    std::string add = Filtered(utf8, room);
    if (add.empty()) return;
    auto addCps = Utf8::Decode(add);
    // With "abcd" and the caret at 2, inserting "xy" gives "abxycd" and moves the caret to 4.
    std::size_t at = std::min<std::size_t>(std::size_t(std::max(caret_, 0)), cps.size());
    cps.insert(cps.begin() + std::ptrdiff_t(at), addCps.begin(), addCps.end());
    text_ = Utf8::Encode(cps);
    caret_ = int(at + addCps.size());
    Changed(true);
}

void InputField::Paste() { Insert(Clipboard::Get()); }

void InputField::ActivateInputField() {
    if (EventSystem* es = EventSystem::current()) es->SetSelected(this);
}

void InputField::DeactivateInputField() {
    if (EventSystem* es = EventSystem::current(); es && es->selected() == this) es->SetSelected(nullptr);
}

void InputField::OnSelect() {
    // A repeated select must not replace `original_` with half-edited text, or Escape would
    // restore the wrong one.
    if (focused_) return;
    focused_ = true;
    cancelled_ = false;
    original_ = text_;
    caret_ = int(Utf8::Length(text_));
    focusTime_ = Time::unscaledTime;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        Rect r = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->GetScreenRect() : Rect{};
        SDL_Rect sr{int(r.x), int(r.y), int(r.width), int(r.height)};
        SDL_SetTextInputRect(&sr);
        SDL_StartTextInput();
    }
}

void InputField::OnDeselect() {
    // Makes `onEndEdit` fire once per focus, however often this is called.
    if (!focused_) return;
    focused_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    // Restores before `onEndEdit`, so its listeners receive the final text.
    if (cancelled_ && text_ != original_) {
        text_ = original_;
        caret_ = int(Utf8::Length(text_));
        Changed(true);
    }
    cancelled_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const char* utf8) {
    if (focused_ && utf8) Insert(utf8);
}

void InputField::OnKeyDown(const SDL_Keysym& key) {
    if (!focused_) return;
    bool ctrl = (key.mod & KMOD_CTRL) != 0;
    bool shift = (key.mod & KMOD_SHIFT) != 0;
    auto cps = Utf8::Decode(text_);
    int n = int(cps.size());
    caret_ = std::clamp(caret_, 0, n);
    focusTime_ = Time::unscaledTime;  // the caret shows while keys are pressed
    switch (key.sym) {
    case SDLK_BACKSPACE:
        if (!readOnly && caret_ > 0) {
            // Erases a whole code point, so a character of several bytes goes in one press.
            cps.erase(cps.begin() + caret_ - 1);
            --caret_;
            text_ = Utf8::Encode(cps);
            Changed(true);
        }
        break;
    case SDLK_DELETE:
        if (!readOnly && caret_ < n) {
            cps.erase(cps.begin() + caret_);
            text_ = Utf8::Encode(cps);
            Changed(true);
        }
        break;
    case SDLK_LEFT: caret_ = std::max(0, caret_ - 1); break;
    case SDLK_RIGHT: caret_ = std::min(n, caret_ + 1); break;
    case SDLK_HOME: caret_ = 0; break;
    case SDLK_END: caret_ = n; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: DeactivateInputField(); break;
    case SDLK_ESCAPE:
        // Set before deactivating, because OnDeselect reads it to choose between keeping and
        // restoring the text.
        cancelled_ = true;
        DeactivateInputField();
        break;
    case SDLK_INSERT:
        if (shift) Paste();
        break;
    case SDLK_v:
        if (ctrl) Paste();
        break;
    case SDLK_c:
        if (ctrl) Clipboard::Set(text_);
        break;
    case SDLK_x:
        if (ctrl && !readOnly) {
            Clipboard::Set(text_);
            SetText("");
        }
        break;
    default: break;
    }
}

void InputField::Awake() {
    Selectable::Awake();
    focused_ = false;  // a copy of a focused field starts unfocused
    cancelled_ = false;
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (Text* t = textComponent.get()) {
        t->text = text_;
        // The caret shows for the first half of each cycle: at 0.85 blinks per second, about 0.59
        // s on and 0.59 s off. A rate of 0 or less keeps it steady.
        bool blinkOn = caretBlinkRate <= 0.0f ||
                       std::fmod((Time::unscaledTime - focusTime_) * caretBlinkRate, 1.0f) < 0.5f;
        t->caretIndex = focused_ && blinkOn ? caret_ : -1;
    }
    if (Graphic* p = placeholder.get()) {
        bool show = text_.empty() && !focused_;
        if (p->enabled() != show) p->SetEnabled(show);
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
    // DeactivateInputField does nothing without an EventSystem or when something else is selected,
    // so the edit is also ended here. If it has already ended, this call returns at once.
    OnDeselect();
    if (Text* t = textComponent.get()) t->caretIndex = -1;
}

}  // namespace haulage
