#pragma once
// How a surface is drawn: a shader kind plus named properties. Renderers hold materials
// by reference (Ref<Material>), so changing one material changes every object using it;
// copy a material (Material copy(original)) for a private variant.
// Known properties: "_Color" (tint, default white), "_MainTex" (+ offset/scale),
// "_EmissionMap" with "_EmissionColor" (default black), "_TintColor" (multiplies the
// result, default white; what particle and trail materials are coloured with).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <string_view>
#include <vector>

namespace haulage {

enum class ShaderKind {
    Lit,          // sun, ambient, shadows, fog
    Unlit,        // colour x texture, fog
    VertexColor,  // unlit, vertex colour x colour (marks, lines)
    VertexAlpha,  // as VertexColor, blended by the vertex alpha (skid marks)
    Transparent,  // lit, blended by colour alpha, drawn after opaque geometry
    Additive,     // unlit, added onto what is behind (glows, sparks)
    Skybox,       // a sky gradient: "_TopColor", "_HorizonColor", "_BottomColor", "_SunSize"
};

const char* ShaderKindName(ShaderKind k);

class Material : public Object {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, Vec4 color = Vec4(1.0f), Texture2D* mainTex = nullptr,
                      std::string n = {});
    Material(const Material& other) = default;  // a new material with the same properties
    Material& operator=(const Material&) = default;

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    bool doubleSided = false;  // no back-face culling (leaves, signs, flat strips)
    // Drawing order; opaque kinds 2000, blended kinds 3000 unless set.
    int renderQueue = -1;
    int effectiveRenderQueue() const;
    bool isBlended() const;

    // --- Named properties ----------------------------------------------------------
    void SetColor(std::string_view prop, const Vec4& c);
    Vec4 GetColor(std::string_view prop) const;
    void SetFloat(std::string_view prop, float v);
    float GetFloat(std::string_view prop) const;
    void SetTexture(std::string_view prop, Texture2D* tex);
    Texture2D* GetTexture(std::string_view prop) const;
    void SetTextureOffset(std::string_view prop, const Vec2& offset);
    Vec2 GetTextureOffset(std::string_view prop) const;
    void SetTextureScale(std::string_view prop, const Vec2& scale);
    Vec2 GetTextureScale(std::string_view prop) const;
    bool HasProperty(std::string_view prop) const;

    // --- Shorthands for "_Color" and "_MainTex" ------------------------------------------
    Vec4 color() const { return GetColor("_Color"); }
    void SetColor(const Vec4& c) { SetColor("_Color", c); }
    Texture2D* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture2D* t) { SetTexture("_MainTex", t); }
    Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vec2& o) { SetTextureOffset("_MainTex", o); }
    Vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vec2& s) { SetTextureScale("_MainTex", s); }

private:
    struct ColorProp {
        std::string name;
        Vec4 value;
    };
    struct FloatProp {
        std::string name;
        float value;
    };
    struct TexProp {
        std::string name;
        Ref<Texture2D> texture;
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
    };
    TexProp* FindTex(std::string_view prop);
    const TexProp* FindTex(std::string_view prop) const;
    TexProp& TexSlot(std::string_view prop);

    std::vector<ColorProp> colors_;
    std::vector<FloatProp> floats_;
    std::vector<TexProp> textures_;
};

}  // namespace haulage
