#pragma once
// A text typed letter by letter in real time (pausing does not slow it), with the HUD's
// typing sound while it types. The objective panel and the cutscene subtitles use it.
#include "engine/core/Core.h"

#include <string>
#include <vector>

namespace haulage {

class Text;

class TypingEffect : public Component {
public:
    std::string fullText;
    float delayInTextTyping = 0.05f;  // real seconds per character
    std::string currentText;          // typed so far
    Ref<Text> chatText;
    std::vector<std::string> Description_Phrases;  // a cutscene's phrases, in order
    int curphrase = 0;                             // the next phrase

    // Types fullText from its first character (a typing in progress starts over).
    void startFunction();
    // Types the next phrase; past the last one nothing happens.
    void NextPrahse_Description();
    bool typing() const { return typing_; }

    void OnDisable() override;

protected:
    // Seconds of real time after the finished text before CloseByItself; below 0: never.
    virtual float AutoCloseDelay() const { return -1.0f; }
    virtual void CloseByItself() {}

private:
    Routine TypeText();
    RoutineId routine_ = 0;  // typing and the wait for the close after it
    bool typing_ = false;
};

}  // namespace haulage
