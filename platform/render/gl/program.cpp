/*
 * Compiles and links GLSL programs and holds the shader sources they are built from. Build puts
 * the version header for the context in front of both bodies through Compile, links the two
 * shaders and keeps the program id that Use and Uniform work on. The sources are thus limited to
 * syntax that both GLSL dialects accept, and their attribute locations must agree with the vertex
 * arrays set up elsewhere.
 */
#include "platform/render/gl/program.h"

#include <vector>

namespace platform::gl {
namespace {

// Returns 0 on failure, which is never a valid shader name. The header is passed as the first
// string because #version has to come before any other code.
GLuint Compile(GLenum kind, const char* body, bool gles, std::string* error) {
  const char* header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const char* parts[2] = {header, body};
  GLuint s = CreateShader(kind);
  ShaderSource(s, 2, parts, nullptr);
  CompileShader(s);
  GLint ok = 0;
  GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte is kept, so log.data() is a valid empty string even when the driver
    // reports no log.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    GetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program::~Program() {
  if (id_) DeleteProgram(id_);
}

bool Program::Build(const char* vertex, const char* fragment, bool gles, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, error);
  if (!fs) {
    DeleteShader(vs);
    return false;
  }
  id_ = CreateProgram();
  AttachShader(id_, vs);
  AttachShader(id_, fs);
  LinkProgram(id_);
  // The shaders are still attached, so GL only marks them for deletion and releases them along
  // with the program.
  DeleteShader(vs);
  DeleteShader(fs);
  GLint ok = 0;
  GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    GetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    GetProgramInfoLog(id_, len, nullptr, log.data());
    // The failed program stays in id_, and the destructor deletes it.
    if (error) *error = std::string("link: ") + log.data();
    return false;
  }
  return true;
}

// Attribute locations are fixed in the sources (layout qualifiers), which
// both GLSL 3.30 and GLSL ES 3.00 accept.

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(model) * aNormal;
  vColor = iColor;
  gl_Position = uViewProjection * world;
}
)";

// The light direction is negated to point from the surface towards the light. Normals are
// normalized again because scaling and interpolation change their length. The fog factor keep is 1
// for the plain colour and 0 for full fog: linear fog from 10 to 50 at distance 30 gives (50 - 30)
// / 40 = 0.5. The 0.001 floor prevents a division by zero when start equals end. The mode is a
// float, so it is compared against halfway values.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform int uLit;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;             // mode (0 off, 1 linear, 2 exp2), start, end, density
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec3 c = vColor.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    c *= uAmbient + uLightColor * diffuse;
  }
  float d = length(vWorld - uCameraPosition);
  float keep = 1.0;
  if (uFog.x > 0.5 && uFog.x < 1.5) keep = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
  else if (uFog.x > 1.5) keep = exp(-(uFog.w * d) * (uFog.w * d));
  fragColor = vec4(mix(uFogColor, c, keep), vColor.a);
}
)";

// A full-screen triangle with no vertex buffer. The view ray is an affine
// function of the screen position, so it is worked out per corner and
// interpolated rather than unprojected per pixel.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// up is the sine of the ray's elevation. The zenith colour is reached at 0.6, and up = 0.3 gives
// an even mix. Below the horizon the colour darkens to 75% by -0.3. Both branches yield uHorizon
// at 0, so no seam shows.
const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float up = normalize(vRay).y;
  vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 0.6, up))
                     : mix(uHorizon, uHorizon * 0.75, smoothstep(0.0, 0.3, -up));
  fragColor = vec4(c, 1.0);
}
)";

// Vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a triangle that covers the
// whole screen once clipped. Draw exactly three vertices. With z equal to w it lies on the far
// plane.
const char* const kFullscreenVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The alpha has an effect only if the caller has blending enabled.
const char* const kTintFragment = R"(
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = uTint; }
)";

// Positions are already in world space, as no model matrix is applied. Location 1 is a colour here
// but a normal in kMeshVertex, so the two need different vertex arrays.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// A white texel leaves vColor unchanged, so plain quads can use this program too by sampling the
// white block of the text atlas.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace platform::gl
