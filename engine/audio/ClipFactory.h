#pragma once
// Sounds made in code, so the game needs no sound files. Every clip is made once, on
// first use, and shared (they are immutable). All are 48 kHz; loops wrap without a
// click, so a source with loop = true plays them seamlessly. Pitch, volume and routing
// are the AudioSource's business: an engine loop follows the rpm through its pitch.
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

enum class EngineSound { Idle, Low, High };
enum class MusicMood { Menu, City, Offroad, Drift };

class ClipFactory {
public:
    static constexpr int kFrequency = 48000;

    // A plain sine (not cached): test signals and simple beeps.
    static std::shared_ptr<AudioClip> Tone(float hz, float seconds, float amplitude = 0.5f, int channels = 1);

    // A diesel engine at 40 firings a second (1 s loop); pitch 2 sounds twice the rpm.
    static std::shared_ptr<AudioClip> EngineLoop(EngineSound kind = EngineSound::Idle);
    static std::shared_ptr<AudioClip> EngineStart();  // starter cranking, then the engine catching
    static std::shared_ptr<AudioClip> Horn();         // air horn chord, loop (hold = play, release = stop)
    static std::shared_ptr<AudioClip> Click();        // button
    static std::shared_ptr<AudioClip> Typing();       // one typed letter
    static std::shared_ptr<AudioClip> Swish();        // a panel sliding in
    static std::shared_ptr<AudioClip> Coin();         // ring pass, coins counted
    static std::shared_ptr<AudioClip> Beep(bool high = false);  // count-down (high: "go")
    static std::shared_ptr<AudioClip> Thunder();
    static std::shared_ptr<AudioClip> Rain();         // loop
    static std::shared_ptr<AudioClip> Wind();         // loop
    static std::shared_ptr<AudioClip> Skid();         // tyre screech, loop
    static std::shared_ptr<AudioClip> Gravel();       // rolling on a loose surface, loop
    static std::shared_ptr<AudioClip> Victory();      // level complete jingle
    static std::shared_ptr<AudioClip> Fail();         // level failed
    static std::shared_ptr<AudioClip> Music(MusicMood mood);  // four-bar stereo loop

    // The same clips by name ("horn", "engine.idle", "music.drift", ...), for scene data.
    // nullptr, with a logged line, for a name that is not in the catalogue.
    static std::shared_ptr<AudioClip> ByName(std::string_view name);
    struct Entry {
        std::string name;
        bool loop;  // made to be played with loop = true
    };
    static const std::vector<Entry>& Catalogue();
};

}  // namespace haulage
