#include "game/career/TypingEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/career/GameplayUIHandler.h"

namespace haulage {

namespace {

AudioSource* TypingSound() {
    GameplayUIHandler* hud = GameplayUIHandler::instance;
    return hud ? hud->typingSound.get() : nullptr;
}

// Byte length of the first `n` characters of a UTF-8 text.
std::size_t PrefixBytes(const std::string& s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t c = 0; c < n && i < s.size(); ++c) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

std::size_t CharacterCount(const std::string& s) {
    std::size_t n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void TypingEffect::startFunction() {
    // A new text replaces the one being typed, and the close that was pending for it.
    if (routine_) StopCoroutine(routine_);
    routine_ = StartCoroutine(TypeText());
}

void TypingEffect::NextPrahse_Description() {
    if (curphrase < 0 || curphrase >= static_cast<int>(Description_Phrases.size())) return;
    fullText = Description_Phrases[curphrase];
    startFunction();
    ++curphrase;
}

void TypingEffect::OnDisable() {
    // A hidden text stops typing; so does its sound.
    if (typing_)
        if (AudioSource* s = TypingSound()) s->Stop();
    typing_ = false;
    routine_ = 0;
}

Routine TypingEffect::TypeText() {
    typing_ = true;
    if (AudioSource* s = TypingSound()) s->Play();
    const std::size_t n = CharacterCount(fullText);
    for (std::size_t i = 1; i <= n; ++i) {
        currentText = fullText.substr(0, PrefixBytes(fullText, i));
        if (chatText) chatText->text = currentText;
        co_await WaitForSecondsRealtime(delayInTextTyping);
    }
    if (AudioSource* s = TypingSound()) s->Stop();
    typing_ = false;
    if (AutoCloseDelay() >= 0.0f) {
        co_await WaitForSecondsRealtime(AutoCloseDelay());
        routine_ = 0;
        CloseByItself();
    }
    routine_ = 0;
}

}  // namespace haulage
