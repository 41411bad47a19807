/*
 * Stores a material's named properties in three lists, for colours, floats and textures, each
 * searched from the front. A setter overwrites the entry of that name or appends one, so a name
 * occurs at most once per list; a getter that finds nothing returns a neutral default and adds no
 * entry. Blending and draw order are worked out from the shader kind on each call, so assigning a
 * new kind needs no further update.
 */
#include "engine/render/Material.h"

namespace haulage {

const char* ShaderKindName(ShaderKind k) {
    switch (k) {
        case ShaderKind::Lit: return "Lit";
        case ShaderKind::Unlit: return "Unlit";
        case ShaderKind::VertexColor: return "VertexColor";
        case ShaderKind::VertexAlpha: return "VertexAlpha";
        case ShaderKind::Transparent: return "Transparent";
        case ShaderKind::Additive: return "Additive";
        case ShaderKind::Skybox: return "Skybox";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. Leaving out a
    // default case lets compilers warn when a new kind is not handled.
    return "?";
}

Material::Material(ShaderKind kind, Vec4 color, Texture2D* mainTex, std::string n)
    : name(std::move(n)), shader(kind) {
    SetColor("_Color", color);
    // Without a texture no entry is made, so HasProperty("_MainTex") stays false, whereas "_Color"
    // is present from the start.
    if (mainTex) SetTexture("_MainTex", mainTex);
}

bool Material::isBlended() const {
    return shader == ShaderKind::VertexAlpha || shader == ShaderKind::Transparent || shader == ShaderKind::Additive;
}

int Material::effectiveRenderQueue() const {
    // Any negative value means unset; 0 is a real queue and is kept.
    if (renderQueue >= 0) return renderQueue;
    return isBlended() ? 3000 : 2000;
}

void Material::SetColor(std::string_view prop, const Vec4& c) {
    for (auto& p : colors_)
        if (p.name == prop) {
            p.value = c;
            return;
        }
    colors_.push_back({std::string(prop), c});
}

Vec4 Material::GetColor(std::string_view prop) const {
    for (const auto& p : colors_)
        if (p.name == prop) return p.value;
    // Unset colours read as what leaves a surface unchanged.
    if (prop == "_EmissionColor") return Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    return Vec4(1.0f);
}

void Material::SetFloat(std::string_view prop, float v) {
    for (auto& p : floats_)
        if (p.name == prop) {
            p.value = v;
            return;
        }
    floats_.push_back({std::string(prop), v});
}

float Material::GetFloat(std::string_view prop) const {
    for (const auto& p : floats_)
        if (p.name == prop) return p.value;
    // A stored 0 looks the same as an unset float; HasProperty tells them apart.
    return 0.0f;
}

Material::TexProp* Material::FindTex(std::string_view prop) {
    for (auto& p : textures_)
        if (p.name == prop) return &p;
    return nullptr;
}

const Material::TexProp* Material::FindTex(std::string_view prop) const {
    for (const auto& p : textures_)
        if (p.name == prop) return &p;
    return nullptr;
}

// Finds or creates the entry. The reference points into textures_ and may dangle once another
// texture property is added, so the setters use it at once and do not keep it.
Material::TexProp& Material::TexSlot(std::string_view prop) {
    if (TexProp* p = FindTex(prop)) return *p;
    // A new entry starts with no texture, offset 0 and scale 1, so texture, offset and scale can
    // be set in any order without disturbing each other.
    textures_.push_back({std::string(prop), nullptr, Vec2(0.0f), Vec2(1.0f)});
    return textures_.back();
}

void Material::SetTexture(std::string_view prop, Texture2D* tex) { TexSlot(prop).texture = tex; }

Texture2D* Material::GetTexture(std::string_view prop) const {
    const TexProp* p = FindTex(prop);
    return p ? p->texture.get() : nullptr;
}

void Material::SetTextureOffset(std::string_view prop, const Vec2& offset) { TexSlot(prop).offset = offset; }

Vec2 Material::GetTextureOffset(std::string_view prop) const {
    const TexProp* p = FindTex(prop);
    return p ? p->offset : Vec2(0.0f);
}

void Material::SetTextureScale(std::string_view prop, const Vec2& scale) { TexSlot(prop).scale = scale; }

Vec2 Material::GetTextureScale(std::string_view prop) const {
    const TexProp* p = FindTex(prop);
    return p ? p->scale : Vec2(1.0f);
}

bool Material::HasProperty(std::string_view prop) const {
    for (const auto& p : colors_)
        if (p.name == prop) return true;
    for (const auto& p : floats_)
        if (p.name == prop) return true;
    // An entry counts even while its texture is null, for instance after only SetTextureScale.
    return FindTex(prop) != nullptr;
}

}  // namespace haulage
