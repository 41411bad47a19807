#pragma once
// A one-line text entry (driver and company names). A press focuses it (the phone's
// keyboard opens through SDL's text input); typed and pasted text is UTF-8; control
// characters never enter it; `characterLimit` counts characters (code points), and
// anything beyond it, typed or pasted, is cut off without splitting a character.
// Return ends the edit, Escape ends it and restores the text it had when focused, a press
// anywhere else ends it too: each end calls `onEndEdit`. Keys: Backspace, Delete, Left,
// Right, Home, End, Ctrl+V / Shift+Insert paste, Ctrl+C copy, Ctrl+X cut.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <string_view>

namespace haulage {

class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;       // shown while the text is empty
    int characterLimit = 0;         // 0: no limit
    bool readOnly = false;
    float caretBlinkRate = 0.85f;   // blinks per second
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Filtered and cut like typed text; onValueChanged when it changes.
    void SetText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }
    // Focus and unfocus from code.
    void ActivateInputField();
    void DeactivateInputField();
    // Typed or pasted text at the caret.
    void Insert(std::string_view utf8);
    void Paste();

    bool TakesKeyboardFocus() const override { return !readOnly; }
    bool ClipsChildren() const override { return enabled(); }
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const char* utf8) override;
    void OnKeyDown(const SDL_Keysym& key) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::string Filtered(std::string_view utf8, std::size_t room) const;
    void Changed(bool notify);

    std::string text_;
    std::string original_;
    int caret_ = 0;
    bool focused_ = false;
    bool cancelled_ = false;
    float focusTime_ = 0.0f;
};

}  // namespace haulage
