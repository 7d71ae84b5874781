#include "engine/render/Shader.h"

#include <string_view>
#include <vector>

namespace rs {

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

namespace {
GLuint Compile(GLenum type, const char* source, const std::string& defines, std::string& log) {
    std::string_view all(source);
    std::size_t eol = all.find('\n');
    std::size_t head = eol == std::string_view::npos ? all.size() : eol + 1;
    std::string src;
    src.reserve(all.size() + defines.size());
    src.append(all.substr(0, head)).append(defines).append(all.substr(head));
    const char* text = src.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<std::size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

bool Shader::Build(const char* name, const char* vertex, const char* fragment, std::string& error,
                   const std::string& defines) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetProgramInfoLog(program_, sizeof buf, nullptr, buf);
        error = std::string(name) + " link: " + buf;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

GLint Shader::operator[](const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

namespace Shaders {

// Fog by distance from the eye, worked out from the fragment's depth and place on the screen: the
// same as the world-space distance, with no varying for the rasterizer to set up and carry.
// u_fog: start, 1/(end-start), 1 on / 0 off. u_fogRay: window position to view-ray slope.
#define RS_FOG_GLSL \
    "uniform vec3 u_fog;\n" \
    "uniform vec4 u_fogRay;\n" \
    "float FogFactor() {\n" \
    "    vec2 r = gl_FragCoord.xy * u_fogRay.xy + u_fogRay.zw;\n" \
    "    float d = sqrt(1.0 + dot(r, r)) / gl_FragCoord.w;\n" \
    "    return clamp((d - u_fog.x) * u_fog.y, 0.0, 1.0) * u_fog.z;\n" \
    "}\n"

// The per-instance model matrix, one column per attribute, that mesh and shadow draws bind.
#define RS_INSTANCE_MATRIX_GLSL \
    "layout(location = 2) in vec4 i_m0;\n" \
    "layout(location = 3) in vec4 i_m1;\n" \
    "layout(location = 4) in vec4 i_m2;\n" \
    "layout(location = 5) in vec4 i_m3;\n"

// Mesh instances. Per-instance model matrix (locations 2..5) and tint (6); lines feed the same
// program with constant instance attributes. One program per shading (MODE 0 lit, 1 unlit,
// 2 transparent, 3 additive): a software rasterizer runs both sides of a branch, so a uniform
// switch would make every pixel pay for every mode.
//
// Flat shading: a face's colour is worked out once, at its provoking (last) vertex, whose normal is
// the face's (see BuildFlatGeometry), and reaches the whole face through a flat varying. Per pixel
// only the fog remains. GRADIENT builds are for meshes whose faces blend colours between corners
// (some authored models, lines): the face's light stays flat, the colour is interpolated.
const char* kMeshVS = "#version 300 es\n"
                      "layout(location = 0) in vec3 a_pos;\n"
                      "layout(location = 1) in vec4 a_color;\n" RS_INSTANCE_MATRIX_GLSL R"(
layout(location = 6) in vec4 i_tint;
layout(location = 7) in vec3 a_normal;
uniform mat4 u_viewProj;
uniform vec4 u_color;
uniform vec4 u_tint;
uniform vec3 u_emission;
uniform float u_glow;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_camPos;
#if GRADIENT
out vec4 v_color;       // the corner's own colour, blended across the face
flat out vec3 v_shade;  // the face's light (+ glow) it is multiplied by
#else
flat out vec4 v_color;
#endif
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 w = m * vec4(a_pos, 1.0);
    vec4 base = a_color * i_tint * u_color * u_tint;
    vec3 light = vec3(1.0);
#if MODE == 0
    // Cofactor matrix: normals stay perpendicular under non-uniform scale.
    vec3 c0 = m[0].xyz, c1 = m[1].xyz, c2 = m[2].xyz;
    vec3 n = cross(c1, c2) * a_normal.x + cross(c2, c0) * a_normal.y + cross(c0, c1) * a_normal.z;
    n *= inversesqrt(max(dot(n, n), 1e-30));
    // Lit from the side it is seen from: the sign is the same over the whole face's plane.
    if (dot(n, u_camPos - w.xyz) < 0.0) n = -n;
    float ndl = max(dot(n, -u_lightDir), 0.0);
    // A little sky light from above keeps tops brighter than sides even facing away from the sun.
    float sky = 0.1 * n.y;
    light = u_ambient + sky + u_lightColor * ndl;
#endif
#if GRADIENT
    v_color = base;
    v_shade = light + u_glow;
#else
    v_color = vec4(base.rgb * (light + u_glow) + u_emission, base.a);
#endif
    gl_Position = u_viewProj * w;
}
)";

const char* kMeshFS = "#version 300 es\nprecision highp float;\n" RS_FOG_GLSL R"(
#if GRADIENT
in vec4 v_color;
flat in vec3 v_shade;
uniform vec3 u_emission;
#else
flat in vec4 v_color;
#endif
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
#if GRADIENT
    vec3 rgb = v_color.rgb * v_shade + u_emission;
#else
    vec3 rgb = v_color.rgb;
#endif
    float f = FogFactor();
#if MODE == 3
    o_color = vec4(rgb * v_color.a * (1.0 - f), 1.0);
#elif MODE == 2
    o_color = vec4(mix(rgb, u_fogColor, f), v_color.a);
#else
    o_color = vec4(mix(rgb, u_fogColor, f), 1.0);
#endif
}
)";

// Planar shadows: each caster squashed onto the ground plane along the light.
const char* kShadowVS = "#version 300 es\n"
                        "layout(location = 0) in vec3 a_pos;\n" RS_INSTANCE_MATRIX_GLSL R"(
uniform mat4 u_viewProj;
uniform vec3 u_lightDir;
uniform float u_planeY;
void main() {
    vec4 w = mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0);
    float h = max(w.y - u_planeY, 0.0);
    w.xyz -= u_lightDir * (h / u_lightDir.y);
    w.y = u_planeY + 0.01;
    gl_Position = u_viewProj * w;
}
)";

const char* kShadowFS = "#version 300 es\nprecision highp float;\n" RS_FOG_GLSL R"(
uniform vec4 u_shadowColor;
out vec4 o_color;
void main() {
    float f = FogFactor();
    o_color = vec4(u_shadowColor.rgb, u_shadowColor.a * (1.0 - f));
}
)";

// Camera-facing particle quads: per instance centre+size and colour. A particle is small, so its
// tint, glow and fog are worked out once at its centre and reach the quad through a flat varying.
const char* kParticleVS = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_posSize;
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
uniform vec3 u_camPos;
uniform vec3 u_fog;  // start, 1/(end-start), on
uniform vec4 u_tint;
uniform float u_glow;
out vec2 v_uv;
flat out vec4 v_color;
void main() {
    vec3 w = i_posSize.xyz + (u_camRight * a_corner.x + u_camUp * a_corner.y) * i_posSize.w;
    v_uv = a_corner * 2.0;
    vec4 c = i_color * u_tint;
    float f = clamp((length(u_camPos - i_posSize.xyz) - u_fog.x) * u_fog.y, 0.0, 1.0) * u_fog.z;
    v_color = vec4(c.rgb * (1.0 + u_glow), c.a * (1.0 - f));
    gl_Position = u_viewProj * vec4(w, 1.0);
}
)";

// A soft round spot. No discard, so the depth test can reject hidden fragments before shading;
// outside the circle the alpha is simply zero.
const char* kParticleFS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
flat in vec4 v_color;
uniform int u_additive;
out vec4 o_color;
void main() {
    float a = clamp(1.0 - length(v_uv), 0.0, 1.0);
    a = a * a * (3.0 - 2.0 * a);
    float alpha = v_color.a * a;
    if (u_additive == 1) o_color = vec4(v_color.rgb * alpha, 1.0);
    else o_color = vec4(v_color.rgb, alpha);
}
)";

const char* kUiVS = R"(#version 300 es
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

const char* kUiFS = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    o_color = texture(u_tex, v_uv) * v_color;
}
)";

}  // namespace Shaders
}  // namespace rs
