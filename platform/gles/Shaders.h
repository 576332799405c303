#pragma once
// GLSL ES 3.00 bodies; the renderer puts the version line in front ("#version 300 es" on
// OpenGL ES and WebGL 2, "#version 330 core" on desktop OpenGL), so one text serves both.
namespace render::shaders {

// Lighting is worked out per vertex: every built-in shape has flat faces or smooth normals, and
// software renderers at phone resolutions are bound by the work each pixel does.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
uniform vec3 uLightDir;   // where the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
out vec4 vColor;
out vec2 vUv;
out float vTextured;
out float vDepth;
void main() {
  vec3 n = normalize(aNormal.xyz);
  // Wrapped Lambert: the terminator is soft and faces turned a little away still catch light.
  float diffuse = clamp((dot(n, -uLightDir) + 0.3) / 1.3, 0.0, 1.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 c = aColor.rgb * (ambient + uLightColor * diffuse);
  // A soft shoulder instead of a hard clip: sunlit tops keep their hue.
  vec3 over = max(c - 0.9, 0.0);
  c = min(c, 0.9) + 0.1 * (1.0 - exp(-over * 10.0));
  vColor = vec4(c, aColor.a);
  vUv = aUv;
  vTextured = aNormal.w;
  vDepth = dot(aPosition - uCameraPos, uCameraForward);
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// vTextured is 1 where the texture applies and minus the gloss on untextured shapes. Gloss:
// fresh paint stands a little proud, a mitred bevel around the edges of the texture square (d:
// to the nearest side across and along) lit on the sides facing the sun (up and left on the
// screen) and shaded on the others, and a small glint near the upper-left corner; the middle
// keeps the colour it was given.
inline constexpr const char* kSceneFragment = R"(
precision highp float;
in vec4 vColor;
in vec2 vUv;
in float vTextured;
in float vDepth;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec2 uFog;        // start and end distance
layout(location = 0) out vec4 oColor;
vec3 glossy(vec3 c, vec2 uv, float gloss) {
  vec2 q = uv - 0.5;
  vec2 d = 0.5 - abs(q);
  float rim = 1.0 - smoothstep(0.05, 0.13, min(d.x, d.y));
  float facing = d.x < d.y ? -sign(q.x) : sign(q.y);
  vec3 edge = facing > 0.0 ? mix(c, vec3(1.0), 0.22 * gloss) : c * (1.0 - 0.14 * gloss);
  vec2 g = (uv - vec2(0.26, 0.76)) * vec2(1.0, 1.6);
  float glint = 1.0 - smoothstep(0.0, 0.09, length(g));
  return mix(mix(c, edge, rim), vec3(1.0), 0.3 * gloss * glint);
}
void main() {
  vec4 c = vColor;
  if (vTextured > 0.5) c *= texture(uTexture, vUv);
  else if (vTextured < -0.002) c.rgb = glossy(c.rgb, vUv, -vTextured);
  oColor = vec4(mix(c.rgb, uFogColor, smoothstep(uFog.x, uFog.y, vDepth)), c.a);
}
)";

inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane, behind everything drawn
}
)";

inline constexpr const char* kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
layout(location = 0) out vec4 oColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = clamp(dir.y * 3.0, 0.0, 1.0);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(up)) : mix(uHorizon, uBelow, clamp(-dir.y * 4.0, 0.0, 1.0));
  oColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vFill = aFill;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;   // half size, corner radius, kind
in vec4 vFill;    // radial fill: method, amount, origin
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
const float PI = 3.14159265;

// Fraction of a clockwise sweep from the angle `start` to the direction v.
float sweep(vec2 v, float start, float span) {
  float a = mod(start - atan(v.y, v.x), 2.0 * PI);
  return a / span;
}

void main() {
  int kind = int(vShape.w + 0.5);
  vec2 half_ = vShape.xy;
  vec4 c = vColor;
  float cover = 1.0;
  if (kind == 1) {
    float r = vShape.z;
    vec2 q = abs(vLocal) - half_ + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    cover = clamp(0.5 - d, 0.0, 1.0);
  } else if (kind == 2) {
    // A banner whose two ends are cut into swallow tails.
    float depth = min(half_.y * 0.8, half_.x * 0.25);
    vec2 q = abs(vLocal);
    float box = max(q.x - half_.x, q.y - half_.y);
    float cut = (q.x - (half_.x - depth + depth * q.y / half_.y)) / sqrt(1.0 + depth * depth / (half_.y * half_.y));
    cover = clamp(0.5 - max(box, cut), 0.0, 1.0);
  } else if (kind == 3) {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.0001);
    cover = smoothstep(0.5 - w, 0.5 + w, d);
  } else if (kind == 4) {
    c *= texture(uTexture, vUv);
  }
  if (vFill.x > 2.5) {
    int origin = int(vFill.z + 0.5);
    float t;
    if (vFill.x > 4.5) {
      float start = origin == 0 ? -0.5 * PI : origin == 1 ? 0.0 : origin == 2 ? 0.5 * PI : PI;
      t = sweep(vLocal, start, 2.0 * PI);
    } else if (vFill.x > 3.5) {
      vec2 pivot = origin == 0 ? vec2(0.0, -half_.y) : origin == 1 ? vec2(-half_.x, 0.0)
                 : origin == 2 ? vec2(0.0, half_.y) : vec2(half_.x, 0.0);
      float start = origin == 0 ? PI : origin == 1 ? 0.5 * PI : origin == 2 ? 0.0 : -0.5 * PI;
      t = sweep(vLocal - pivot, start, PI);
    } else {
      vec2 corner = vec2(origin == 2 || origin == 3 ? half_.x : -half_.x, origin == 1 || origin == 2 ? half_.y : -half_.y);
      float start = origin == 0 ? 0.5 * PI : origin == 1 ? 0.0 : origin == 2 ? -0.5 * PI : PI;
      t = sweep(vLocal - corner, start, 0.5 * PI);
    }
    if (t > vFill.y) discard;
  }
  oColor = vec4(c.rgb, c.a * cover);
}
)";

// The screen-filling triangle that resolves an offscreen scene to the screen.
inline constexpr const char* kSmoothVertex = R"(
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing for a scene drawn without multisampling, in two passes (comments out here: the
// page downloads the text). A software renderer runs every instruction of a shader for every
// pixel, whichever way its branches go, so the costly blend runs in a pass of its own that the
// depth test keeps to the edge pixels: a block of pixels with no edge is never shaded.
//
// Finding (kEdgeFindFragment, every pixel): a pixel whose neighbourhood (the four diagonal
// pixels) is contrasting, not gently shaded and not a lone dot with no direction is an edge, and
// is marked in the depth buffer by the pass's own depth (0.5); every other pixel is discarded and
// keeps the depth the scene left. Marking so, and not by writing gl_FragDepth, spares a software
// renderer a depth write for every pixel. With uCopy 1 the pass copies every pixel instead (onto
// the screen from an offscreen target) and marks nothing.
//
// Blending (kSmoothFragment, edge pixels only: its triangle at depth 0.5 passes where the depth
// is equal) the brightness gradient gives the edge's direction, and the pixel becomes the mean of
// six reads spread evenly along it over one stair of the jagged edge: an edge of slope s steps
// every 1/s pixels (`reach`, at most 8), so the closer it lies to an axis the further the reads
// go. When that mean's brightness falls outside the neighbourhood's, the reads ran past the
// edge's end into something else, and only the two nearest count. The neighbourhood is read with
// exact fetches, the cheapest read a software renderer has; uTexel is one pixel in texture
// coordinates.
// What both passes read of a pixel: itself and the four diagonal pixels round it, exactly.
inline constexpr const char* kEdgeNeighbourhood = R"(
precision highp float;
uniform sampler2D uScene;
layout(location = 0) out vec4 oColor;
float luma(vec4 c) { return dot(c.rgb, vec3(0.299, 0.587, 0.114)); }
struct Around { vec4 m; float lo, hi; vec2 grad; };
Around around() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  Around a;
  a.m = texelFetch(uScene, p, 0);
  float lm = luma(a.m);
  float ul = luma(texelFetch(uScene, clamp(p + ivec2(-1, 1), ivec2(0), last), 0));
  float ur = luma(texelFetch(uScene, clamp(p + ivec2(1, 1), ivec2(0), last), 0));
  float dl = luma(texelFetch(uScene, clamp(p + ivec2(-1, -1), ivec2(0), last), 0));
  float dr = luma(texelFetch(uScene, clamp(p + ivec2(1, -1), ivec2(0), last), 0));
  a.lo = min(lm, min(min(ul, ur), min(dl, dr)));
  a.hi = max(lm, max(max(ul, ur), max(dl, dr)));
  a.grad = vec2((ur + dr) - (ul + dl), (ul + ur) - (dl + dr));
  return a;
}
)";

// Each pass is kEdgeNeighbourhood followed by its own text.
inline constexpr const char* kEdgeFindFragment = R"(
uniform int uCopy;
void main() {
  Around a = around();
  oColor = a.m;
  if (uCopy == 0 && (a.hi - a.lo < max(0.06, a.hi * 0.125) || length(a.grad) < 0.02)) discard;
}
)";

inline constexpr const char* kSmoothFragment = R"(
uniform vec2 uTexel;
void main() {
  Around a = around();
  vec2 uv = gl_FragCoord.xy * uTexel;
  float g = max(length(a.grad), 0.02);
  vec2 along = vec2(-a.grad.y, a.grad.x) / g;
  float reach = min(1.0 / max(min(abs(along.x), abs(along.y)), 0.125), 8.0);
  vec2 span = along * (reach / 12.0) * uTexel;
  vec4 inner = 0.5 * (texture(uScene, uv - span) + texture(uScene, uv + span));
  vec4 middle = 0.5 * (texture(uScene, uv - 3.0 * span) + texture(uScene, uv + 3.0 * span));
  vec4 outer = 0.5 * (texture(uScene, uv - 5.0 * span) + texture(uScene, uv + 5.0 * span));
  vec4 wide = (inner + middle + outer) / 3.0;
  float lw = luma(wide);
  oColor = lw < a.lo || lw > a.hi ? inner : wide;
}
)";

}  // namespace render::shaders
