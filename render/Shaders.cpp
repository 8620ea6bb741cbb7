/*
 * Holds the GLSL bodies for three kinds of drawing: lit instanced meshes, soft shadows lying flat
 * on the ground, and quads that show boxes, sprites or text. Each vertex stage feeds the fragment
 * stage of its pair, so their in and out variables must agree in name, type and flatness. The mesh
 * pair also needs PATTERN defined, followed by the FACE block, ahead of both stages. Attribute
 * locations are fixed in the text, so the code that lays out the vertex buffers has to match them.
 * Shadows and quads write premultiplied colour, while meshes write plain colour beside their
 * alpha, which matters when choosing a blend function.
 */
#include "render/Shaders.h"

namespace ft::render::shaders {

// Instances carry position, rotation and scale rather than a matrix: fewer bytes to stream each frame.
// PATTERN picks the markings at compile time: a branch per pixel would cost every pixel both sides on
// software and low-end GPUs. What is the same over an instance or a face is passed flat, as
// interpolating it would cost every pixel for nothing; the patterned kinds (roads, buildings) have
// only flat faces, so their normal is flat too.
const char* const kMeshVarying = R"(
#if PATTERN > 0
#define FACE flat
#else
#define FACE
#endif
)";

// The normal is divided by the scale because a stretched surface tilts the opposite way to its
// points; a scale component of zero would divide by zero. It leaves here unnormalised and the
// fragment stage fixes its length. The rotate function expects a unit quaternion. A paint value of
// 0 takes the instance colour, 1 the detail colour and 2 the vertex colour alone. Patterns get the
// position after scaling but before rotation, so they stay in world units and turn with the
// object.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in float aPaint;
layout(location = 4) in vec3 iPosition;
layout(location = 5) in vec4 iRotation;
layout(location = 6) in vec3 iScale;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iDetail;

uniform mat4 uViewProj;
uniform float uBaseY;

FACE out vec3 vNormal;
out vec3 vAlbedo;
flat out float vAlpha;
out float vHeight;
#if PATTERN > 0
flat out vec3 vDetail;
out vec3 vLocal;
flat out vec3 vLocalNormal;
flat out vec3 vScale;
#endif

vec3 rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

void main() {
    vec3 scaled = aPosition * iScale;
    vNormal = rotate(iRotation, aNormal / iScale);
    vec3 painted = aPaint < 0.5 ? iColor.rgb : (aPaint < 1.5 ? iDetail.rgb : vec3(1.0));
    vAlbedo = painted * aColor;
    vAlpha = iColor.a;
    vHeight = (aPosition.y - uBaseY) * iScale.y;
#if PATTERN > 0
    vDetail = iDetail.rgb;
    vLocal = scaled;
    vLocalNormal = aNormal;
    vScale = iScale;
#endif
    gl_Position = uViewProj * vec4(iPosition + rotate(iRotation, scaled), 1.0);
}
)";

// On a road 10 wide the edge lines are centred 4.5 from the middle, and dashes fill 2 of each 4
// units of length; roads narrower than 3 get no markings. A wall 10 wide and 9 high gets floor(10
// / 2.4) = 4 columns of 2.5 units and floor(7.2 / 2.8) = 2 rows, starting 1.4 above the base. The
// floor of one column keeps narrow walls from dividing by zero. The light direction must have unit
// length, as it is not normalised here.
const char* const kMeshFragment = R"(
FACE in vec3 vNormal;
in vec3 vAlbedo;
flat in float vAlpha;
in float vHeight;
#if PATTERN > 0
flat in vec3 vDetail;
in vec3 vLocal;
flat in vec3 vLocalNormal;
flat in vec3 vScale;
#endif

uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uContact;

layout(location = 0) out vec4 fragColor;

// 1 where x lies below `edge`, with a one-pixel soft step.
float below(float x, float edge) {
    float w = max(fwidth(x), 1e-4);
    return 1.0 - smoothstep(edge - w, edge + w, x);
}

#if PATTERN == 1
// Edge lines and a dashed centre line, sized in world units whatever the road's scale.
float markings() {
    float across = abs(vLocal.x);
    float halfWidth = vScale.x * 0.5;
    float edge = below(abs(across - (halfWidth - 0.5)), 0.12);
    float dashPhase = abs(fract(vLocal.z / 4.0) - 0.5) * 4.0;
    float dash = below(across, 0.13) * below(dashPhase, 1.0);
    return max(edge, dash) * step(3.0, vScale.x);
}
#elif PATTERN == 2
// Rows of windows on the walls above a ground floor, spaced in world units; roofs have none.
float markings() {
    bool facingZ = abs(vLocalNormal.z) > abs(vLocalNormal.x);
    float u = facingZ ? vLocal.x : vLocal.z;
    float width = facingZ ? vScale.x : vScale.z;
    float columns = max(floor(width / 2.4), 1.0);
    float cell = width / columns;
    float fromCenterU = abs(fract((u + width * 0.5) / cell) - 0.5) * cell;
    float floorHeight = 2.8;
    float v = vHeight - 1.4;
    float floors = floor((vScale.y - 1.8) / floorHeight);
    float fromCenterV = abs(fract(v / floorHeight) - 0.5) * floorHeight;
    float inRange = step(0.0, v) * step(floor(v / floorHeight) + 1.0, floors) * step(abs(vLocalNormal.y), 0.5);
    return below(fromCenterU, cell * 0.27) * below(fromCenterV, 0.7) * inRange;
}
#endif

void main() {
    vec3 albedo = vAlbedo;
#if PATTERN > 0
    albedo = mix(albedo, vDetail, markings());
#endif
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    // Darker near the base of an object: cheap contact shading that grounds it.
    float contact = mix(1.0 - 0.3 * uContact, 1.0, smoothstep(0.0, 0.9, vHeight));
    fragColor = vec4(albedo * (ambient + uLightColor * diffuse) * contact, vAlpha);
}
)";

// The quad is grown by the softness so that the outer half of the fade fits on it: half extents 2
// and 1 with softness 0.5 reach 2.5 and 1.5. The ungrown extents are passed on for the distance
// test. The x axis must have unit length, or the shadow would change size; the other axis is the
// same one turned a quarter in the ground plane.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCenter;
layout(location = 2) in vec4 iFrame;  // x axis in xz, half extents
layout(location = 3) in vec3 iShape;  // corner radius, softness, opacity

uniform mat4 uViewProj;

out vec2 vLocal;
out vec2 vHalf;
out vec3 vShape;

void main() {
    vec2 half_ = iFrame.zw;
    vec2 local = aCorner * (half_ + iShape.y);
    vec2 axisX = iFrame.xy;
    vec2 axisZ = vec2(-axisX.y, axisX.x);
    vec2 xz = iCenter.xz + axisX * local.x + axisZ * local.y;
    vLocal = local;
    vHalf = half_;
    vShape = iShape;
    gl_Position = uViewProj * vec4(xz.x, iCenter.y, xz.y, 1.0);
}
)";

// Takes the signed distance to a rounded rectangle, negative inside, and fades from full opacity
// at minus the softness to nothing at plus the softness, with half left on the edge itself.
// Softness must be above zero, since smoothstep is undefined for equal edges. The radius is capped
// at the shorter half extent, so half extents 2 and 1 with radius 3 give a pill.
const char* const kShadowFragment = R"(
in vec2 vLocal;
in vec2 vHalf;
in vec3 vShape;

uniform vec3 uShadowColor;

layout(location = 0) out vec4 fragColor;

void main() {
    float r = min(vShape.x, min(vHalf.x, vHalf.y));
    vec2 q = abs(vLocal) - vHalf + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float a = vShape.z * (1.0 - smoothstep(-vShape.y, vShape.y, d));
    fragColor = vec4(uShadowColor * a, a);
}
)";

const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;  // mode, half width, half height, corner radius
layout(location = 5) in vec4 aFill;   // sweep direction, where it ends (x, y), past half a turn

uniform mat4 uMatrix;

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
// The same at every corner of a quad.
flat out int vMode;
flat out vec3 vBox;
flat out vec4 vFill;

void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vMode = int(aShape.x + 0.5);
    vBox = aShape.yzw;
    vFill = aFill;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The mode is flat, one per quad, so each branch runs for whole quads of pixels and may sample and
// differentiate: a pixel pays for what its quad shows, not for every kind of quad (in software GL
// the unused texture reads and derivatives cost as much as the used ones).
const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in int vMode;
flat in vec3 vBox;
flat in vec4 vFill;

uniform sampler2D uSprites;
uniform sampler2D uFont;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
    vec4 color;
    if (vMode == 0) {
        float r = min(vBox.z, min(vBox.x, vBox.y));
        vec2 q = abs(vLocal) - vBox.xy + r;
        float box = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float boxWidth = max(fwidth(box), 1e-5);
        color = tint * (1.0 - smoothstep(-0.5 * boxWidth, 0.5 * boxWidth, box));
    } else if (vMode == 3) {
        float field = texture(uFont, vUv).r;
        float fieldWidth = max(fwidth(field), 1e-4) * 0.7;
        color = tint * smoothstep(0.5 - fieldWidth, 0.5 + fieldWidth, field);
    } else {
        vec4 sprite = texture(uSprites, vUv);
        color = vMode == 1 ? sprite * tint : tint * sprite.a;
    }

    if (vFill.x != 0.0) {
        // Inside the sweep when clockwise of the top and not yet past its end (2D cross products).
        vec2 p = vec2(vLocal.x * vFill.x, vLocal.y);
        float pastTop = p.x;
        float beforeEnd = p.x * vFill.z - p.y * vFill.y;
        bool inside = vFill.w > 0.5 ? (pastTop >= 0.0 || beforeEnd >= 0.0) : (pastTop >= 0.0 && beforeEnd >= 0.0);
        if (!inside) color = vec4(0.0);
    }
    if (color.a < 0.002) discard;
    fragColor = color;
}
)";

}  // namespace ft::render::shaders
