#pragma once
// The scene's shaders, written once for GLSL 3.30 core and GLSL ES 3.00 (the #version line and
// the default precisions are put in front by Program::Build).

namespace hc::gl::shaders {

// Every mesh: position, normal, uv; every instance: the model matrix, colour and flags.
inline constexpr const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
mat4 Model() { return mat4(iModel0, iModel1, iModel2, iModel3); }
)";

inline constexpr const char* kLitVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowViewProjection;
uniform float uShadowNormalOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec2 vFlags;
out vec4 vShadowPosition;
void main() {
  mat4 model = Model();
  vec4 world = model * vec4(aPosition, 1.0);
  vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
  vUv = aUv * iParams.zw;
  vColor = iColor;
  vFlags = iParams.xy;
  // Looked up a little off the surface, so a surface does not shadow itself.
  vShadowPosition = uShadowViewProjection * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// SHADOW_TAPS (1, 2, 4 or 9) and TEXTURED (0 or 1) are defined in front by the renderer: a
// software rasterizer runs both sides of a branch, so the filter and the texture lookup are chosen
// when the program is built, not per pixel.
inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec2 vFlags;
in vec4 vShadowPosition;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;  // 0 when nothing casts this frame
uniform float uShadowTexel;
layout(location = 0) out vec4 fragColor;

float Sunlit() {
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (vFlags.y < 0.5 || p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0)
    return 1.0;
#if SHADOW_TAPS == 1
  return texture(uShadowMap, p);
#elif SHADOW_TAPS == 2
  // Two bilinear comparisons half a texel out along the diagonal soften the edge over two texels.
  float h = 0.5 * uShadowTexel;
  return 0.5 * (texture(uShadowMap, vec3(p.xy + vec2(-h, -h), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(h, h), p.z)));
#elif SHADOW_TAPS == 4
  // Each lookup compares and blends 2 x 2 texels; four of them half a texel out cover 3 x 3.
  float h = 0.5 * uShadowTexel;
  return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-h, -h), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(h, -h), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(-h, h), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(h, h), p.z)));
#else
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z));
  return sum / 9.0;
#endif
}

void main() {
#if TEXTURED
  vec4 base = vColor * texture(uTexture, vUv);
#else
  vec4 base = vColor;
#endif
  if (vFlags.x > 0.5) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  // Sky from above, floor bounce from below: vertical faces read apart from the floor.
  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
  float diffuse = max(dot(n, uToLight), 0.0);
  float lit = mix(1.0, Sunlit(), uShadowStrength);
  fragColor = vec4(base.rgb * (ambient + uLightColor * diffuse * lit), base.a);
}
)";

// One flat colour: the outline buffer, and the shadow map (which keeps only the depth).
inline constexpr const char* kFlatVertex = R"(
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (Model() * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* kFlatFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
)";

inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (iPositionSize.w * 0.5);
  vCorner = aCorner;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float soft = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
  if (soft <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * soft);
}
)";

// A triangle covering the screen, from the vertex number alone.
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Lines where a pixel outside a shape (or, between colours, inside another one) has a shape's
// pixel within the line's thickness; the inside of each shape is tinted.
inline constexpr const char* kOutlineFragment = R"(
in vec2 vUv;
uniform sampler2D uBuffer;
uniform vec2 uStep;
uniform vec4 uLineColor[3];
uniform float uIntensity;
uniform float uFillAmount;
uniform vec4 uFillColor;
uniform int uUseFillColor;
uniform int uCorners;
uniform int uBetweenColors;
uniform float uCutoff;
uniform int uFlipY;
layout(location = 0) out vec4 fragColor;

vec3 Inside(vec2 uv) {
  if (uFlipY == 1) uv.y = 1.0 - uv.y;
  return step(vec3(uCutoff), texture(uBuffer, uv).rgb);
}

vec3 Around(vec2 uv, float reach) {
  vec2 s = uStep * reach;
  vec3 n = max(max(Inside(uv + vec2(s.x, 0.0)), Inside(uv - vec2(s.x, 0.0))),
               max(Inside(uv + vec2(0.0, s.y)), Inside(uv - vec2(0.0, s.y))));
  if (uCorners == 1) {
    vec2 d = s * 0.7071;
    n = max(n, max(max(Inside(uv + d), Inside(uv - d)),
                   max(Inside(uv + vec2(d.x, -d.y)), Inside(uv + vec2(-d.x, d.y)))));
  }
  return n;
}

vec4 Mix(vec3 weights) {
  float total = weights.r + weights.g + weights.b;
  return (uLineColor[0] * weights.r + uLineColor[1] * weights.g + uLineColor[2] * weights.b) / total;
}

void main() {
  vec3 here = Inside(vUv);
  vec3 near = max(Around(vUv, 1.0), Around(vUv, 0.5));
  bool inside = here.r + here.g + here.b > 0.0;
  vec3 line = inside ? (uBetweenColors == 1 ? near * (1.0 - here) : vec3(0.0)) : near;
  if (line.r + line.g + line.b > 0.0) {
    vec4 c = Mix(line);
    fragColor = vec4(c.rgb, c.a * uIntensity);
    return;
  }
  if (inside && uFillAmount > 0.0) {
    vec4 c = uUseFillColor == 1 ? uFillColor : Mix(here);
    fragColor = vec4(c.rgb, c.a * uFillAmount);
    return;
  }
  discard;
}
)";

}  // namespace hc::gl::shaders
