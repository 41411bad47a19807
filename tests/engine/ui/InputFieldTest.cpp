// Text entry as a player does it: focus by tapping, SDL text input, keys, pasting.
#include "UITestScene.h"

#include "engine/input/Clipboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Utf8.h"

#include <string>
#include <vector>

using namespace haulage;
using namespace haulage::test;

namespace {

class InputFieldTest : public UITestScene {
protected:
    void SetUp() override {
        engine.BuildScene([&] {
            Canvas* c = UIFactory::CreateCanvas();
            field = UIFactory::CreateInputField(&c->transform(), "driverNameField", "Driver name", 6);
            field->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 200}, {560, 96});
            other = UIFactory::CreateButton(&c->transform(), "SaveBtn", "SAVE");
            other->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -200}, {300, 110});
        });
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        Tap(*field);
        ASSERT_TRUE(field->isFocused());
    }
    // The engine (in the base) outlives these vectors; closing it ends a focused edit.
    void TearDown() override {
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
    }
    void Send(const SDL_Event& e) {
        EventHub::Dispatch(e);
        Frame();
    }

    InputField* field = nullptr;
    Button* other = nullptr;
    std::vector<std::string> changes, ends;
};

}  // namespace

TEST_F(InputFieldTest, CountsCharactersNotBytesAndDropsControlCharacters) {
    Send(TextInput("Zo\xC3\xAB"));        // ë: two bytes
    Send(TextInput("\xE2\x82\xAC"));      // €: three bytes, one character
    Send(TextInput("\x07"));              // bell: a control character
    Send(TextInput("a\tb\x7F"));          // tab and DEL go, the letters stay
    EXPECT_EQ(field->text(), "Zo\xC3\xAB\xE2\x82\xAC" "ab");  // six characters (10 bytes): the limit
    EXPECT_EQ(Utf8::Length(field->text()), 6u);
    Send(TextInput("z"));
    EXPECT_EQ(field->text(), "Zo\xC3\xAB\xE2\x82\xAC" "ab");
    // The control character caused no change at all.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zo\xC3\xAB", "Zo\xC3\xAB\xE2\x82\xAC", "Zo\xC3\xAB\xE2\x82\xAC" "ab"}));
    // Backspace removes the whole last character, not its last byte.
    Send(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Send(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Send(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_EQ(field->text(), "Zo\xC3\xAB");
}

TEST_F(InputFieldTest, OverlongPasteIsCutAtTheLimitWithoutSplittingCharacters) {
    Send(TextInput("ab"));
    Send(Key(SDL_KEYDOWN, SDLK_HOME));
    Send(Key(SDL_KEYDOWN, SDLK_RIGHT));
    // Pasted between a and b: room for four more characters, line breaks dropped.
    Clipboard::Set("\xE2\x82\xAC\r\n\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC-overflow");
    Send(Key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(field->text(), "a\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC" "b");
    EXPECT_EQ(field->caretPosition(), 5);
    // Malformed bytes in a paste never reach the text.
    field->SetText("x");
    Clipboard::Set("\xC3(\xE2\x82");
    Send(Key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(field->text(), "x(");
}

TEST_F(InputFieldTest, EditEndsOnReturnOnTappingElsewhereAndEscapeRestores) {
    Send(TextInput("Max"));
    Send(Key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Max"});

    Tap(*field);
    Send(TextInput("i"));
    Tap(*other);  // tapping another widget ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Max", "Maxi"}));

    Tap(*field);
    Send(TextInput("mus"));
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_EQ(field->text(), "Maxi");
    EXPECT_EQ(ends.back(), "Maxi");
    // While not focused, typing goes nowhere.
    Send(TextInput("zz"));
    EXPECT_EQ(field->text(), "Maxi");
}

TEST_F(InputFieldTest, ShowsTextPlaceholderAndCaret) {
    Text* shown = field->textComponent.get();
    Graphic* placeholder = field->placeholder.get();
    Frame();
    EXPECT_FALSE(placeholder->enabled());  // focused: the caret shows instead
    EXPECT_EQ(shown->caretIndex, 0);
    Send(TextInput("Ana"));
    EXPECT_EQ(shown->text, "Ana");
    EXPECT_EQ(shown->caretIndex, 3);
    Send(Key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(shown->caretIndex, -1);
    field->SetText("");
    Frame();
    EXPECT_TRUE(placeholder->enabled());
}
