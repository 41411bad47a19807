#pragma once
// The few widget and sound operations the menu code uses, in one place while the widget and
// audio layers are being finished; each forwards to the widget once it exists.
#include <string_view>

namespace haulage {

class Text;
class Image;
class AudioSource;
class AudioClip;

struct MenuWidgets {
    static void SetText(Text* text, std::string_view value);
    static void SetFill(Image* image, float fill);
    static float Fill(const Image* image);
    static void SetEnabled(AudioSource* source, bool enabled);
    static void SetIgnoreListenerVolume(AudioSource* source, bool ignore);
    static void PlayClip(AudioSource* source, AudioClip* clip);
    static void Play(AudioSource* source);
    static void SetListenerVolume(float volume);
};

}  // namespace haulage
