#pragma once
// A number that counts up on a results panel: from what it shows to `totalCash` over
// `duration` seconds of real time (pausing or slow motion do not hold it). It counts on
// its first active frame, and again on AdCash.
#include "engine/core/Core.h"

namespace haulage {

class Text;

class CashCounter_Script : public Component {
public:
    int cashCounter = 0;   // the number shown; a count starts from it
    int totalCash = 0;     // the number to count up to
    float duration = 1.0f;
    Ref<Text> CashCounter_text;

    void Start() override;
    // Counts again (to totalCash; the argument is not used).
    void AdCash(int totalCashArg);

private:
    Routine Count();
    void Show();
    RoutineId counting_ = 0;
};

}  // namespace haulage
