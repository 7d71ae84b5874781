#include "engine/render/Shader.h"

#include <vector>

namespace rs {

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

namespace {
GLuint Compile(GLenum type, const char* src, std::string& log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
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

bool Shader::Build(const char* name, const char* vertex, const char* fragment, std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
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

// Mesh instances. Per-instance model matrix (locations 2..5) and tint (6); lines feed the same
// program with constant instance attributes.
const char* kMeshVS = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
layout(location = 6) in vec4 i_tint;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec4 v_color;
void main() {
    vec4 w = mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_color = a_color * i_tint;
    gl_Position = u_viewProj * w;
}
)";

// u_mode: 0 lit, 1 unlit, 2 transparent, 3 additive. Flat shading: the face normal comes from the
// screen-space derivatives of the world position, so meshes need no normals and stay faceted.
const char* kMeshFS = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec4 v_color;
uniform int u_mode;
uniform vec4 u_color;
uniform vec4 u_tint;
uniform vec3 u_emission;
uniform float u_glow;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_camPos;
uniform vec3 u_fogColor;
uniform vec3 u_fog;   // start, end, on
out vec4 o_color;
void main() {
    vec4 base = v_color * u_color * u_tint;
    vec3 rgb = base.rgb;
    vec3 toCam = u_camPos - v_world;
    if (u_mode == 0) {
        vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
        if (dot(n, toCam) < 0.0) n = -n;
        float ndl = max(dot(n, -u_lightDir), 0.0);
        // A little sky light from above keeps tops brighter than sides even facing away from the sun.
        float sky = 0.1 * n.y;
        rgb = base.rgb * (u_ambient + sky + u_lightColor * ndl);
    }
    rgb += u_emission + base.rgb * u_glow;
    float f = u_fog.z > 0.5 ? clamp((length(toCam) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-3), 0.0, 1.0) : 0.0;
    if (u_mode == 3) {
        o_color = vec4(rgb * base.a * (1.0 - f), 1.0);
    } else {
        o_color = vec4(mix(rgb, u_fogColor, f), u_mode == 2 ? base.a : 1.0);
    }
}
)";

// Planar shadows: each caster squashed onto the ground plane along the light.
const char* kShadowVS = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
uniform mat4 u_viewProj;
uniform vec3 u_lightDir;
uniform float u_planeY;
out vec3 v_world;
void main() {
    vec4 w = mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0);
    float h = max(w.y - u_planeY, 0.0);
    w.xyz -= u_lightDir * (h / u_lightDir.y);
    w.y = u_planeY + 0.01;
    v_world = w.xyz;
    gl_Position = u_viewProj * w;
}
)";

const char* kShadowFS = R"(#version 300 es
precision highp float;
in vec3 v_world;
uniform vec4 u_shadowColor;
uniform vec3 u_camPos;
uniform vec3 u_fog;
out vec4 o_color;
void main() {
    float f = u_fog.z > 0.5 ? clamp((length(u_camPos - v_world) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-3), 0.0, 1.0) : 0.0;
    o_color = vec4(u_shadowColor.rgb, u_shadowColor.a * (1.0 - f));
}
)";

// Camera-facing particle quads: per instance centre+size and colour.
const char* kParticleVS = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_posSize;
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
    vec3 w = i_posSize.xyz + (u_camRight * a_corner.x + u_camUp * a_corner.y) * i_posSize.w;
    v_uv = a_corner * 2.0;
    v_color = i_color;
    v_world = w;
    gl_Position = u_viewProj * vec4(w, 1.0);
}
)";

const char* kParticleFS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
uniform int u_additive;
uniform vec4 u_tint;
uniform float u_glow;
uniform vec3 u_camPos;
uniform vec3 u_fog;
out vec4 o_color;
void main() {
    float r = length(v_uv);
    if (r > 1.0) discard;
    float a = 1.0 - r;
    a = a * a * (3.0 - 2.0 * a);
    vec4 c = v_color * u_tint;
    vec3 rgb = c.rgb * (1.0 + u_glow);
    float f = u_fog.z > 0.5 ? clamp((length(u_camPos - v_world) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-3), 0.0, 1.0) : 0.0;
    float alpha = c.a * a * (1.0 - f);
    if (u_additive == 1) o_color = vec4(rgb * alpha, 1.0);
    else o_color = vec4(rgb, alpha);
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
