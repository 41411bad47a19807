#pragma once
// Keyframes of one value over time: the building block of animator states and timeline
// tracks. Between keys the value is interpolated with the ease of the later key
// (Smooth: a Catmull-Rom curve through the keys, for camera paths); before the first
// key it holds the first value, after the last the last.
#include "engine/anim/Easing.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace haulage {

enum class Interpolation { Linear, Smooth };

template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
    Ease ease = Ease::Linear;  // the shape of the segment that arrives at this key
};

namespace detail {
template <class T> T Blend(const T& a, const T& b, float u) {
    if constexpr (std::is_same_v<T, bool>) {
        return u >= 1.0f ? b : a;
    } else if constexpr (std::is_same_v<T, Quat>) {
        return Slerp(a, b, u);
    } else {
        return a + (b - a) * u;  // float, Vec2, Vec3, Vec4 (colours); u may overshoot
    }
}
template <class T> constexpr bool kCurvable = std::is_same_v<T, float> || std::is_same_v<T, Vec2> ||
                                              std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>;
template <class T> T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}
}  // namespace detail

template <class T>
class KeyTrack {
public:
    Interpolation interpolation = Interpolation::Linear;

    // Keys stay ordered by time; a key at the same time as another comes after it.
    KeyTrack& Key(float time, const T& value, Ease ease = Ease::Linear) {
        Keyframe<T> k{time, value, ease};
        auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                                   [](float t, const Keyframe<T>& e) { return t < e.time; });
        keys_.insert(it, k);
        return *this;
    }

    T Evaluate(float t) const {
        if (keys_.empty()) return T{};
        if (t <= keys_.front().time) return keys_.front().value;
        if (t >= keys_.back().time) return keys_.back().value;
        auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                                   [](float x, const Keyframe<T>& e) { return x < e.time; });
        const std::size_t i = std::size_t(it - keys_.begin());  // keys_[i-1].time <= t < keys_[i].time
        const Keyframe<T>& a = keys_[i - 1];
        const Keyframe<T>& b = keys_[i];
        const float span = b.time - a.time;
        const float u = Easing::Apply(b.ease, span > 0.0f ? (t - a.time) / span : 1.0f);
        if constexpr (detail::kCurvable<T>) {
            if (interpolation == Interpolation::Smooth) {
                const T& p0 = i >= 2 ? keys_[i - 2].value : a.value;
                const T& p3 = i + 1 < keys_.size() ? keys_[i + 1].value : b.value;
                return detail::CatmullRom(p0, a.value, b.value, p3, u);
            }
        }
        return detail::Blend(a.value, b.value, u);
    }

    bool empty() const { return keys_.empty(); }
    float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    const std::vector<Keyframe<T>>& keys() const { return keys_; }

private:
    std::vector<Keyframe<T>> keys_;
};

}  // namespace haulage
