/*
 * Plays a text script of player actions and checks against the running game. Load and LoadText
 * pass the text to Parse, which checks every line up to the first bad one, so a script with a
 * mistake stops before any action runs. EndFrame then walks the commands: Start begins one, and
 * Continue carries it on in later frames until it reports Done. phase_, elapsed_, pointer_ and
 * key_ belong to the active command, while held_ lives across commands, from press to release.
 * Every end of a parsed script goes through Finish, directly or by way of Fail.
 */
#include "engine/ui/ScriptDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/KeyNames.h"
#include "engine/platform/EventHub.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputInjection.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace haulage {
namespace {

// start is the token's offset in the trimmed line, so a command can take the rest of the line
// unsplit: in `type hello world` the second token starts at 5, and the text from there is "hello
// world". quoted tells "true" in quotes from the bare word.
struct Token {
    std::string text;
    std::size_t start;
    bool quoted;
};

// Words, or double-quoted strings with \" \\ \n escapes.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        Token t{{}, i, false};
        if (s[i] == '"') {
            t.quoted = true;
            ++i;
            while (i < s.size() && s[i] != '"') {
                // Any escaped character other than n stands for itself, so \" does not end the
                // string. A backslash that is the last character of the line is kept as it is.
                if (s[i] == '\\' && i + 1 < s.size()) {
                    char n = s[++i];
                    t.text += n == 'n' ? '\n' : n;
                } else {
                    t.text += s[i];
                }
                ++i;
            }
            // Steps over the closing quote. If the quote is never closed, i goes one past the
            // size, which still ends the outer loop, and the text so far becomes the token.
            ++i;
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t') t.text += s[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Dropping \r lets files with Windows line ends parse the same. For a blank line a is npos and the
// result is empty before b is used.
std::string Trim(std::string_view s) {
    std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

// stof stops at the first character it cannot use, so comparing used with the length rejects
// "12px". It accepts "inf" and "nan", which isfinite turns away, and it throws on no number or one
// out of range, which also gives false.
bool Number(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

bool ScriptDriver::Load(const std::string& path) {
    file_ = path;
    std::error_code ec;
    // A folder opens as a stream that reads nothing: it would pass as an empty script.
    const bool folder = std::filesystem::is_directory(path, ec);
    std::ifstream in;
    if (!folder) in.open(path, std::ios::binary);
    // A stream that was never opened does not test as failed, so the folder case needs its own
    // test here.
    if (folder || !in) {
        failure_ = path + (folder ? ": is a folder, not a script" : ": cannot read the script");
        done_ = true;
        std::fprintf(stderr, "%s\n", failure_.c_str());
        Log::Info("script failed: {}", failure_);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

// fileName only labels the messages; nothing is read from disk.
bool ScriptDriver::LoadText(std::string_view text, std::string fileName) {
    file_ = std::move(fileName);
    return Parse(text);
}

// Resets the run state first, so the driver can be given another script. After a bad line the
// earlier commands stay in the list, but done_ keeps EndFrame from running them.
bool ScriptDriver::Parse(std::string_view text) {
    commands_.clear();
    next_ = 0;
    active_ = nullptr;
    done_ = false;
    failure_.clear();
    int line = 0;
    std::size_t pos = 0;
    // With <=, the empty rest after a final newline is parsed as one more blank line: "wait 1\n"
    // has size 7, so pos becomes 7, then 8, and the loop ends. An empty text is a valid script
    // without commands.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++line;
        if (!ParseLine(line, text.substr(pos, end - pos))) {
            done_ = true;
            return false;
        }
        pos = end + 1;
    }
    return true;
}

// Checks the count and form of the arguments here, so Start and Continue may index args and
// numbers without testing. Blank lines and # lines add no command but still count in the line
// numbers.
bool ScriptDriver::ParseLine(int line, std::string_view raw) {
    std::string s = Trim(raw);
    if (s.empty() || s[0] == '#') return true;
    std::vector<Token> t = Tokenize(s);
    Command c;
    c.line = line;
    c.op = t[0].text;
    // Reports what followed the command word, as written: `wait soon` fails with: expected seconds
    // after wait, got "soon". Fail reads only the line from the command it is given, so a
    // stand-alone one is enough.
    auto bad = [&](const std::string& expected) {
        Command fake;
        fake.line = line;
        std::string got = t.size() > 1 ? Trim(std::string_view(s).substr(t[1].start)) : std::string();
        Fail(fake, expected + ", got " + (got.empty() ? std::string("nothing") : Quote(got)));
        return false;
    };
    // The count must match exactly: `tap 10 20 30` has four tokens where 1 + 2 are wanted, so it
    // is refused.
    auto numbers = [&](std::size_t from, std::size_t count) {
        if (t.size() != from + count) return false;
        for (std::size_t i = from; i < from + count; ++i) {
            float v;
            if (!Number(t[i].text, v)) return false;
            c.numbers.push_back(v);
        }
        return true;
    };
    const std::string& op = c.op;
    if (op == "wait") {
        if (!numbers(1, 1) || c.numbers[0] < 0.0f) return bad("expected seconds after wait");
    } else if (op == "click" || op == "press" || op == "release") {
        if (t.size() != 2) return bad("expected one object name after " + op);
        c.args.push_back(t[1].text);
    } else if (op == "tap") {
        if (!numbers(1, 2)) return bad("expected X Y after tap");
    } else if (op == "drag") {
        if (!numbers(1, 5) || c.numbers[4] < 0.0f) return bad("expected X1 Y1 X2 Y2 SECONDS after drag");
    } else if (op == "key") {
        float secs;
        if (t.size() < 3 || !Number(t.back().text, secs) || secs < 0.0f) return bad("expected a key name and seconds after key");
        // A key name may hold spaces: in `key Left Shift 0.5` the name is cut from offset 4 up to
        // 15, where the last token starts, then trimmed. With a single name token its text is
        // used, so quotes around it are removed.
        std::string name = t.size() == 3 ? t[1].text : Trim(std::string_view(s).substr(t[1].start, t.back().start - t[1].start));
        // Unknown names are refused here, so Start can look the key up again without a check.
        if (KeyNames::FromName(name) == SDLK_UNKNOWN) return bad("expected a key name after key");
        c.args.push_back(name);
        c.numbers.push_back(secs);
    } else if (op == "type") {
        if (t.size() < 2) return bad("expected text after type");
        // One quoted string is typed with its escapes resolved. Anything else is typed as it
        // stands in the line, inner spaces and quotes included.
        c.args.push_back(t.size() == 2 && t[1].quoted ? t[1].text : Trim(std::string_view(s).substr(t[1].start)));
    } else if (op == "expect-text") {
        if (t.size() < 2) return bad("expected an object name and a text after expect-text");
        c.args.push_back(t[1].text);
        // A missing text means the object is expected to show an empty one.
        std::string rest = t.size() > 2 ? Trim(std::string_view(s).substr(t[2].start)) : std::string();
        if (t.size() == 3 && t[2].quoted) rest = t[2].text;
        c.args.push_back(rest);
    } else if (op == "expect-active") {
        if (t.size() != 3 || (t[2].text != "true" && t[2].text != "false"))
            return bad("expected an object name and true or false after expect-active");
        c.args.push_back(t[1].text);
        c.args.push_back(t[2].text);
    } else if (op == "shot") {
        if (t.size() != 2) return bad("expected a file name after shot");
        c.args.push_back(t[1].text);
    } else {
        Command fake;
        fake.line = line;
        Fail(fake, "expected a command (wait, click, press, release, tap, drag, key, type, expect-text, "
                   "expect-active, shot), got " + Quote(op));
        return false;
    }
    commands_.push_back(std::move(c));
    return true;
}

// Ends the script, so callers must do nothing more with the command. failure_ is set before
// Finish, which takes an empty failure_ to mean that the script passed.
void ScriptDriver::Fail(const Command& c, const std::string& what) {
    failure_ = file_ + ":" + std::to_string(c.line) + ": " + what;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    Log::Info("script failed: {}", failure_);  // stderr already shows it
    Finish();
}

// Reached both after the last command and from Fail. It clears active_, so EndFrame must look at
// done_ before going on.
void ScriptDriver::Finish() {
    done_ = true;
    active_ = nullptr;
    // Let go of everything still held, as a player lifting their hands.
    for (auto& [name, h] : held_) EventSystem::InjectPointerUp(h.pointer, h.position.x, h.position.y);
    held_.clear();
    if (failure_.empty()) Log::Info("script: {} passed ({} commands)", file_, commands_.size());
    if (quitWhenDone && Engine::Exists()) Engine::Current().quitRequested = true;
}

// Gives the centre of a shown object in screen pixels, from the layout at this moment. When it
// returns false, Fail has already ended the script and the caller only has to leave.
bool ScriptDriver::TargetPoint(const Command& c, const std::string& name, Vec2& out) {
    GameObject* o = NameLookup::Find(name);
    if (!o) {
        // The second search, with hidden objects included, serves only the message: it tells a
        // hidden object from a name that does not exist.
        bool hidden = !NameLookup::FindAll(name, true).empty();
        Fail(c, "expected a shown object named " + Quote(name) + ", got " + (hidden ? "only hidden ones" : "none"));
        return false;
    }
    auto n = UILayout::Compute(*o);
    if (!n) {
        Fail(c, "expected " + Quote(name) + " to be on a canvas, got an object without a screen rectangle");
        return false;
    }
    out = n->ToScreen(n->local.center());
    return true;
}

// Wait means that Continue takes over from the next frame; Done lets the next command start in
// this same frame. Done is also returned after Fail, where done_ stops the run.
ScriptDriver::Tick ScriptDriver::Start(Command& c) {
    phase_ = 0;
    elapsed_ = 0.0f;
    const std::string& op = c.op;
    if (op == "wait") return c.numbers[0] <= 0.0f ? Tick::Done : Tick::Wait;
    if (op == "click" || op == "tap") {
        Vec2 p;
        if (op == "click") {
            if (!TargetPoint(c, c.args[0], p)) return Tick::Done;
        } else {
            p = Vec2(c.numbers[0], c.numbers[1]);
        }
        // Each press takes a new pointer number, so a tap can happen while another pointer is
        // still held down by press.
        pointer_ = nextPointer_++;
        from_ = p;
        EventSystem::InjectPointerDown(pointer_, p.x, p.y);
        return Tick::Wait;
    }
    if (op == "press") {
        Vec2 p;
        if (!TargetPoint(c, c.args[0], p)) return Tick::Done;
        // held_ has one entry per name; a second press would overwrite the pointer number that
        // release needs.
        if (held_.count(c.args[0])) {
            Fail(c, "expected " + Quote(c.args[0]) + " to be released before pressing it again, got it held");
            return Tick::Done;
        }
        Held h{nextPointer_++, p};
        held_[c.args[0]] = h;
        EventSystem::InjectPointerDown(h.pointer, p.x, p.y);
        return Tick::Wait;
    }
    if (op == "release") {
        auto it = held_.find(c.args[0]);
        if (it == held_.end()) {
            Fail(c, "expected " + Quote(c.args[0]) + " to be pressed first, got it not held");
            return Tick::Done;
        }
        // The pointer goes up where it went down, without a new lookup, so release works even if
        // the object has since moved or been hidden.
        EventSystem::InjectPointerUp(it->second.pointer, it->second.position.x, it->second.position.y);
        held_.erase(it);
        return Tick::Wait;
    }
    if (op == "drag") {
        from_ = Vec2(c.numbers[0], c.numbers[1]);
        to_ = Vec2(c.numbers[2], c.numbers[3]);
        pointer_ = nextPointer_++;
        EventSystem::InjectPointerDown(pointer_, from_.x, from_.y);
        return Tick::Wait;
    }
    if (op == "key") {
        key_ = KeyNames::FromName(c.args[0]);
        InjectKey(SDL_KEYDOWN, key_);
        // For printable ASCII the key code is the character itself, so 97 also types "a", as a
        // keyboard would. Other keys send no text.
        if (key_ >= 32 && key_ < 127) InjectText(std::string(1, char(key_)));
        return Tick::Wait;
    }
    if (op == "type") {
        InjectText(c.args[0]);
        return Tick::Wait;
    }
    if (op == "expect-text") {
        GameObject* o = NameLookup::Find(c.args[0]);
        if (!o) {
            bool hidden = !NameLookup::FindAll(c.args[0], true).empty();
            Fail(c, "expected text " + Quote(c.args[1]) + " on " + c.args[0] + ", got " +
                        (hidden ? "the object hidden" : "no object of that name"));
            return Tick::Done;
        }
        std::string got;
        bool found = false;
        // An input field's own text comes first, then a Text on the object, then one below it, so
        // a button can be checked by its label. The comparison is exact, over the whole text.
        if (InputField* f = o->GetComponent<InputField>()) {
            got = f->text(), found = true;
        } else if (Text* t = o->GetComponent<Text>()) {
            got = t->text, found = true;
        } else if (Text* child = o->GetComponentInChildren<Text>()) {
            got = child->text, found = true;
        }
        if (!found) {
            Fail(c, "expected text " + Quote(c.args[1]) + " on " + c.args[0] + ", got an object without a text");
        } else if (got != c.args[1]) {
            Fail(c, "expected text " + Quote(c.args[1]) + " on " + c.args[0] + ", got " + Quote(got));
        }
        return Tick::Done;
    }
    if (op == "expect-active") {
        bool want = c.args[1] == "true";
        // Active means that the lookup finds a shown object; a hidden one and a name that does not
        // exist both count as false.
        bool is = NameLookup::Find(c.args[0]) != nullptr;
        if (want != is)
            Fail(c, "expected " + c.args[0] + " active " + c.args[1] + ", got " + (is ? "true" : "false"));
        return Tick::Done;
    }
    if (op == "shot") return Tick::Wait;  // the frame before must be on screen first
    return Tick::Done;
}

// Uses unscaled time, so waits, drags and held keys go on while the game is paused. The frame in
// which Start ran adds nothing to elapsed_.
ScriptDriver::Tick ScriptDriver::Continue(Command& c) {
    float dt = Time::unscaledDeltaTime;
    const std::string& op = c.op;
    if (op == "wait") {
        elapsed_ += dt;
        // Added frame times can land a rounding error below the target; the small margin keeps
        // that from costing another frame.
        return elapsed_ + 1e-5f >= c.numbers[0] ? Tick::Done : Tick::Wait;
    }
    if (op == "click" || op == "tap") {
        // Down, up and the next command fall on three successive frames, so the game sees each
        // state for at least one frame.
        if (phase_++ == 0) {
            EventSystem::InjectPointerUp(pointer_, from_.x, from_.y);
            return Tick::Wait;
        }
        return Tick::Done;
    }
    if (op == "press" || op == "release" || op == "type") return Tick::Done;
    if (op == "drag") {
        if (phase_ == 0) {
            elapsed_ += dt;
            // Zero seconds jumps straight to the end instead of dividing by zero. With `drag 0 0
            // 100 0 1` and frames of 0.25 s, the pointer moves to x 25, 50, 75 and 100.
            float t = c.numbers[4] > 0.0f ? Mathf::Clamp01(elapsed_ / c.numbers[4]) : 1.0f;
            Vec2 p = glm::mix(from_, to_, t);
            EventSystem::InjectPointerMove(pointer_, p.x, p.y);
            if (t >= 1.0f) phase_ = 1;
            return Tick::Wait;
        }
        if (phase_ == 1) {
            // The release comes one frame after the last move, which already reached the end
            // point.
            EventSystem::InjectPointerUp(pointer_, to_.x, to_.y);
            phase_ = 2;
            return Tick::Wait;
        }
        return Tick::Done;
    }
    if (op == "key") {
        if (phase_ == 0) {
            elapsed_ += dt;
            if (elapsed_ + 1e-5f < c.numbers[0]) return Tick::Wait;
            InjectKey(SDL_KEYUP, key_);
            phase_ = 1;
            return Tick::Wait;
        }
        return Tick::Done;
    }
    if (op == "shot") {
        const std::string& path = c.args[0];
        // Without a hook the shot is skipped with a warning and the script goes on; a hook that
        // reports no picture fails it.
        if (!captureHook) {
            Log::Warn("{}:{}: shot {}: no screen capture in this run", file_, c.line, path);
        } else if (!captureHook(path)) {
            Fail(c, "expected a picture written to " + path + ", got none");
        } else {
            Log::Info("script: wrote {}", path);
        }
        return Tick::Done;
    }
    return Tick::Done;
}

// Commands that finish at once run on in the same frame, so a row of expect lines is checked
// against one state of the game. The first command that has to wait ends the frame's work.
void ScriptDriver::EndFrame() {
    while (!done_) {
        if (!active_) {
            if (next_ >= commands_.size()) {
                Finish();
                return;
            }
            // The pointer stays valid because only Parse changes the list, and it clears active_
            // when it does.
            active_ = &commands_[next_++];
            Command* c = active_;
            if (Start(*c) == Tick::Wait) return;
            // Start may have failed the script; without this check the loop would go on with a
            // command after the end.
            if (done_) return;
            active_ = nullptr;
            continue;
        }
        Command* c = active_;
        if (Continue(*c) == Tick::Wait) return;
        if (done_) return;
        active_ = nullptr;
    }
}

int ScriptDriver::Run(Engine& engine, const std::string& path, float frameSeconds, float limitSeconds) {
    auto* d = engine.AddSubsystem(std::make_unique<ScriptDriver>());
    // Set before loading, because a bad line already goes through Finish, which would ask the
    // engine to quit.
    d->quitWhenDone = false;
    if (!d->Load(path)) return 1;
    if (!engine.RunUntil([d] { return d->done(); }, limitSeconds, frameSeconds)) {
        Command fake;
        // The line number is copied out before Fail runs, because Finish clears active_. With no
        // command active the last one's line is used, or 0 for an empty script.
        fake.line = d->commands_.empty() ? 0 : d->active_ ? d->active_->line : d->commands_.back().line;
        d->Fail(fake, "expected the script to end within " + std::to_string(int(limitSeconds)) + " s, got it still running");
    }
    return d->exitCode();
}

// The same run as Run, with the script taken from memory: 1 if it does not parse or does not end
// in time, otherwise the script's own exit code.
int ScriptDriver::RunText(Engine& engine, std::string_view text, std::string fileName, float frameSeconds,
                          float limitSeconds) {
    auto* d = engine.AddSubsystem(std::make_unique<ScriptDriver>());
    d->quitWhenDone = false;
    if (!d->LoadText(text, std::move(fileName))) return 1;
    if (!engine.RunUntil([d] { return d->done(); }, limitSeconds, frameSeconds)) {
        Command fake;
        fake.line = d->active_ ? d->active_->line : 0;
        d->Fail(fake, "expected the script to end within " + std::to_string(int(limitSeconds)) + " s, got it still running");
    }
    return d->exitCode();
}

}  // namespace haulage
