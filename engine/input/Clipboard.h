#pragma once
// The system clipboard through SDL when a window exists; headless runs and tests keep
// an in-process clipboard so that pasting behaves the same.
#include <string>

namespace haulage {

class Clipboard {
public:
    static std::string Get();
    static void Set(const std::string& text);
};

}  // namespace haulage
