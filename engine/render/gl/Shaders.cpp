/*
 * Holds the GLSL text of four programs, each handed out as a vertex and fragment pair. Surface and
 * shadow shaders read position at location 0 and the model matrix at 4 to 7, matching the layout
 * GpuCache sets up, so one mesh VAO serves both passes. The shadow pass writes the depth that the
 * surface shader later compares against through u_shadowMatrix. The sky needs no vertex data, and
 * the overlay has a 2D layout of its own. Attribute locations and uniform names must stay in step
 * with the C++ side.
 */
#include "engine/render/gl/Shaders.h"

namespace haulage::gl {

// A LIT variant must also define SHADOW_TAPS, because the preprocessor tests its value.
ShaderSource SurfaceShader() {
    // Normals use their own matrix, since the model matrix would tilt them under uneven scale. The
    // ST vectors hold scale in xy and offset in zw: uv 0.5 with scale 2 and offset 0.25 gives
    // 1.25.
    static const char* vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec3 i_normal0;
layout(location = 9) in vec3 i_normal1;
layout(location = 10) in vec3 i_normal2;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
uniform vec4 u_mainST;
uniform vec4 u_emissionST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_color;
out vec4 v_shadowPos;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 wp = model * vec4(a_position, 1.0);
    v_worldPos = wp.xyz;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_uv = a_uv * u_mainST.xy + u_mainST.zw;
    v_uv2 = a_uv * u_emissionST.xy + u_emissionST.zw;
    v_color = a_color;
    v_shadowPos = u_shadowMatrix * wp;
    gl_Position = u_viewProj * wp;
}
)";
    // Light and emission are added first, then the tint, then fog, so fog colour is not tinted and
    // alpha is not fogged. Linear fog from 50 to 150 leaves half the surface colour at distance
    // 100. With u_fogToBlack at 1 the fog target is black, so an additive surface adds nothing at
    // full fog. Points outside the shadow map count as lit, and shadows reach full strength a
    // twelfth of the map in from its border. Back faces flip their normal, so both sides are lit
    // correctly.
    static const char* fs = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
in vec4 v_shadowPos;
uniform vec4 u_color;
uniform vec4 u_tint;
uniform vec4 u_emissionColor;
uniform sampler2D u_mainTex;
uniform sampler2D u_emissionMap;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec4 u_fogParams;    // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
uniform float u_fogToBlack;  // additive surfaces fade out instead of towards the fog colour
#ifdef LIT
uniform sampler2DShadow u_shadowMap;
uniform vec3 u_lightDir;     // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform float u_shadowBias;
uniform float u_gloss;
#endif
layout(location = 0) out vec4 o_color;

#ifdef LIT
float ShadowFactor() {
    vec3 p = v_shadowPos.xyz / v_shadowPos.w;
    p.z -= u_shadowBias;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS > 1
    // Four bilinear comparisons: a soft 4x4 footprint.
    vec2 o = u_shadowTexel * 0.75;
    float s = texture(u_shadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
    s *= 0.25;
#else
    // One bilinear comparison (software rasterisers: each tap costs four fetches).
    float s = texture(u_shadowMap, p);
#endif
    // Fade out towards the edge of the shadowed area instead of a hard border.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, s, u_shadowStrength * fade);
}
#endif

void main() {
#ifdef MAIN_TEX
    vec4 base = u_color * texture(u_mainTex, v_uv) * v_color;
#else
    vec4 base = u_color * v_color;
#endif
    vec3 rgb;
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, u_lightDir), 0.0);
    float sh = (ndl > 0.0 && u_shadowStrength > 0.0) ? ShadowFactor() : 1.0;
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    rgb = base.rgb * (ambient + u_lightColor * (ndl * sh));
#ifdef GLOSS
    vec3 v = normalize(u_cameraPos - v_worldPos);
    vec3 h = normalize(u_lightDir + v);
    float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, u_gloss)) * u_gloss;
    rgb += u_lightColor * (highlight * sh);
#endif
#else
    rgb = base.rgb;
#endif
#ifdef EMISSION
    rgb += texture(u_emissionMap, v_uv2).rgb * u_emissionColor.rgb;
#endif
    vec4 c = vec4(rgb, base.a) * u_tint;
    if (u_fogParams.x > 0.5) {
        float d = length(u_cameraPos - v_worldPos);
        float f;
        if (u_fogParams.x < 1.5) f = (u_fogParams.w - d) / max(u_fogParams.w - u_fogParams.z, 0.001);
        else if (u_fogParams.x < 2.5) f = exp(-u_fogParams.y * d);
        else f = exp(-(u_fogParams.y * d) * (u_fogParams.y * d));
        f = clamp(f, 0.0, 1.0);
        c.rgb = mix(u_fogColor * (1.0 - u_fogToBlack), c.rgb, f);
    }
    o_color = c;
}
)";
    // Both pointers refer to string literals, which live as long as the program; callers must not
    // free them.
    return {vs, fs};
}

// The instance attributes are those of the surface shader, so casters can be drawn instanced from
// the same buffers.
ShaderSource ShadowShader() {
    static const char* vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
uniform mat4 u_viewProj;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_viewProj * (model * vec4(a_position, 1.0));
}
)";
    // Depth comes from gl_Position alone. No texture is sampled, so transparent texels of a caster
    // still throw a shadow.
    static const char* fs = R"(
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";
    return {vs, fs};
}

// Drawn as three vertices without attributes; the positions come from gl_VertexID.
ShaderSource SkyShader() {
    // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), which covers the whole screen. Depth
    // comes out as exactly 1, so the test must accept equality against a buffer cleared to 1. The
    // camera space used here looks along +z. Orthographic views have parallel rays, so each pixel
    // gets u_forward.
    static const char* vs = R"(
uniform mat3 u_viewToWorld;  // camera rotation
uniform vec2 u_tanHalfFov;   // x: horizontal, y: vertical (0 for orthographic views)
uniform vec3 u_forward;
out vec3 v_dir;
void main() {
    // One triangle covering the screen, at the far plane. The view ray is linear in
    // screen position, so it is interpolated and only normalised per pixel.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_dir = u_tanHalfFov.x > 0.0 ? u_viewToWorld * vec3(p * u_tanHalfFov, 1.0) : u_forward;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
    // The square root makes the gradient change fastest near the horizon: y = 0.25 is already
    // halfway to the top colour. The sun's outer cosine must be smaller than the inner one, as
    // smoothstep requires. Its glow is the 64th power of the cosine, about 0.18 of the sun colour
    // at 0.99. Fog is full below y = -0.02, half at 0.10 and gone above 0.22.
    static const char* fs = R"(
in vec3 v_dir;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec3 u_sunDir;     // towards the sun
uniform vec3 u_sunColor;
uniform vec2 u_sunCos;     // cosines of the disc's outer and inner radius; x > 1: no sun
uniform vec3 u_fogColor;
uniform float u_fogAmount; // 0: no fog band at the horizon
layout(location = 0) out vec4 o_color;
void main() {
    vec3 dir = normalize(v_dir);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(u_horizon, u_top, sqrt(y)) : mix(u_horizon, u_bottom, sqrt(-y));
    if (u_sunCos.x <= 1.0) {
        float d = max(dot(dir, u_sunDir), 0.0);
        float disc = smoothstep(u_sunCos.x, u_sunCos.y, d);
        float d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d16 = d8 * d8, d32 = d16 * d16;
        c += u_sunColor * (disc + d32 * d32 * 0.35);
    }
    // Distant ground fades into the fog; let the sky's lower band do the same. (The
    // renderer leaves out what lies in full fog below this band: keep the two alike.)
    float band = 1.0 - smoothstep(-0.02, 0.22, y);
    c = mix(c, u_fogColor, band * u_fogAmount);
    o_color = vec4(c, 1.0);
}
)";
    return {vs, fs};
}

ShaderSource OverlayShader() {
    // Positions are pixels from the top left, while clip space has y pointing up, hence the flip.
    // On an 800x600 screen (400, 150) becomes (0, 0.5). Both parts of u_screen must be above zero.
    static const char* vs = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";
    // Texture and vertex colour are multiplied, so a plain coloured shape needs a white texture
    // bound.
    static const char* fs = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
)";
    return {vs, fs};
}

}  // namespace haulage::gl
