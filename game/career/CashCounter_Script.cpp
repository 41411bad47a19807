#include "game/career/CashCounter_Script.h"

#include "engine/ui/Text.h"

namespace haulage {

void CashCounter_Script::Start() { counting_ = StartCoroutine(Count()); }

void CashCounter_Script::AdCash(int) {
    // One count at a time: a new one takes over from where the number stands.
    if (counting_) StopCoroutine(counting_);
    counting_ = StartCoroutine(Count());
}

Routine CashCounter_Script::Count() {
    const int start = cashCounter;
    float t = 0.0f;
    while (t < duration) {
        cashCounter = start + static_cast<int>(static_cast<float>(totalCash - start) * t / duration);
        Show();
        t += Time::unscaledDeltaTime;
        co_await NextFrame{};
    }
    cashCounter = totalCash;
    Show();
}

void CashCounter_Script::Show() {
    if (CashCounter_text) CashCounter_text->text = std::to_string(cashCounter);
}

}  // namespace haulage
