#pragma once
// Plays a script of player actions against the running game (`haulage --script FILE`),
// one command a line, frame by frame, through the same SDL events a player's fingers and
// keys produce (so EventSystem and Input both see them):
//   wait SECONDS                 let the game run (real time)
//   click NAME                   tap the centre of the named object's rectangle
//   press NAME / release NAME    hold it down / let it go (pedals, horn)
//   tap X Y                      tap a screen point (pixels from the top-left)
//   drag X1 Y1 X2 Y2 SECONDS     press, move evenly, release
//   key NAME SECONDS             hold a key ("space", "left shift", "s")
//   type TEXT                    type text (into the focused input field)
//   expect-text NAME TEXT        the object's text (its own, a child's, or an input field's)
//   expect-active NAME true|false
//   shot FILE                    save a picture of the screen through `captureHook`
// '#' starts a comment; names and texts may be written in double quotes. Names follow
// NameLookup (shown objects only; the visible one wins). Commands run in the engine's
// EndFrame: a tap goes down in one frame and up in the next, and the next command runs
// after the game has handled it for a whole frame, so an expectation sees its effects.
// A failed expectation stops the script with "FILE:LINE: expected ..., got ..." on
// stderr and exit code 1; a bad line fails when the script is loaded.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class ScriptDriver : public Subsystem {
public:
    // Writes a picture of the last rendered frame to the path; false when it could not.
    // The renderer sets it (no hook: `shot` only logs a warning, as headless runs have no
    // picture to take).
    static inline std::function<bool(const std::string& path)> captureHook;

    bool Load(const std::string& path);
    bool LoadText(std::string_view text, std::string fileName = "script");

    void EndFrame() override;

    bool done() const { return done_; }
    bool passed() const { return done_ && failure_.empty(); }
    int exitCode() const { return failure_.empty() ? 0 : 1; }
    const std::string& failure() const { return failure_; }
    // Ask the engine to stop once the script is over (the app's loop ends).
    bool quitWhenDone = true;

    // Adds a driver for the script and steps the engine until it is over (or until
    // `limitSeconds` of game frames passed, which fails). Returns the exit code.
    static int Run(Engine& engine, const std::string& path, float frameSeconds = 1.0f / 60.0f,
                   float limitSeconds = 3600.0f);
    static int RunText(Engine& engine, std::string_view text, std::string fileName = "script",
                       float frameSeconds = 1.0f / 60.0f, float limitSeconds = 3600.0f);

private:
    struct Command {
        int line = 0;
        std::string op;
        std::vector<std::string> args;
        std::vector<float> numbers;
    };
    enum class Tick { Wait, Done };

    bool Parse(std::string_view text);
    bool ParseLine(int line, std::string_view text);
    Tick Start(Command& c);
    Tick Continue(Command& c);
    void Fail(const Command& c, const std::string& what);
    void Finish();
    bool TargetPoint(const Command& c, const std::string& name, Vec2& out);

    std::string file_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    Command* active_ = nullptr;
    int phase_ = 0;
    float elapsed_ = 0.0f;
    int pointer_ = 0;
    Vec2 from_{0.0f}, to_{0.0f};
    int key_ = 0;
    struct Held {
        int pointer;
        Vec2 position;
    };
    std::map<std::string, Held> held_;
    int nextPointer_ = 1000;
    bool done_ = false;
    std::string failure_;
};

}  // namespace haulage
