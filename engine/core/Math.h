#pragma once
// Vector maths for the whole game: glm types under short names and the helpers game
// code uses. Coordinates: +X right, +Y up, +Z forward; Euler angles in degrees,
// applied Z, then X, then Y (yaw +90 turns +Z to +X, pitch +26 looks down).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace haulage {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float x, float lo, float hi) { return std::min(std::max(x, lo), hi); }
inline int Clamp(int x, int lo, int hi) { return std::min(std::max(x, lo), hi); }
inline float Clamp01(float x) { return Clamp(x, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float SmoothStep(float a, float b, float t) {
    float u = Clamp01(t);
    return a + (b - a) * (3.0f * u * u - 2.0f * u * u * u);
}
inline float MoveTowards(float x, float target, float maxDelta) {
    if (std::fabs(target - x) <= maxDelta) return target;
    return x + (target > x ? maxDelta : -maxDelta);
}
inline float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference from a to b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float MoveTowardsAngle(float x, float target, float maxDelta) {
    float d = DeltaAngle(x, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(x, x + d, maxDelta);
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Critically damped spring towards target; velocity is kept by the caller between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = 1e30f);
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& x, const Vec3& target, float maxDelta);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
float Angle(const Vec3& from, const Vec3& to);  // degrees, 0..180
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles (degrees, each 0..360) of a rotation, inverse of Euler().
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);  // degrees

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

}  // namespace haulage
