// Figures built from round solids and flat plates, seen straight on: each
// solid is rasterised into a depth buffer with its surface normal, then lit
// from the upper left and given an ink outline where it meets what lies
// behind it. x runs right, y down, z towards the viewer, all in pixels.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "kit/canvas.h"

namespace kit {

struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 lerp(V3 a, V3 b, float t) { return a + (b - a) * t; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 normalize(V3 a) {
    const float l = length(a);
    return l > 0 ? a * (1.0f / l) : V3{0, 0, 1};
}

// Surface patterns that vary the shade.
enum class Pattern { none, noise, fur, scales, stripes, wood, cloth, stone, hammered };

struct Material {
    Ramp ramp;
    float ambient = 0.12f;
    float diffuse = 0.92f;
    float specular = 0.0f;
    float shininess = 16.0f;
    float emissive = -1.0f;   // 0-1: a fixed shade, not lit
    Pattern pattern = Pattern::none;
    float pattern_amount = 0.0f;
    float pattern_scale = 1.0f;
    float alpha = 1.0f;       // below 1: drawn through a screen of holes
    float bias = 0.0f;        // added to the shade
};

struct Fragment {
    float z = -1e9f;
    V3 n{0, 0, 1};
    V3 p{};
    int material = -1;
    int object = -1;
};

class Scene {
public:
    Scene(int width, int height) : w(width), h(height), frags(size_t(width) * height) {}

    int w, h;
    std::vector<Fragment> frags;
    std::vector<Material> materials;
    V3 light = normalize({-0.55f, -0.7f, 0.6f});
    int ink = 0;             // value of the outline around figures
    float edge_depth = 2.5f; // depth step that draws an inner outline
    float occlusion = 0.55f;
    float bevel = 2.0f;      // width of the rounded rim of plates // darkening of creases that nearer parts overhang

    int material(const Material& m) {
        materials.push_back(m);
        return int(materials.size()) - 1;
    }
    // Solids that share an object number blend without lines between them.
    int object() { return ++last_object_; }
    void use(int mat, int obj = -1) {
        mat_ = mat;
        obj_ = obj < 0 ? object() : obj;
    }

    void sphere(V3 c, float r);
    void ellipsoid(V3 c, V3 r);
    // A tapered round rod between two points.
    void capsule(V3 a, V3 b, float ra, float rb);
    // A smooth tapered rod through the points.
    void tube(const std::vector<V3>& pts, const std::vector<float>& radii, int samples = 24);
    // A flat convex or concave plate through the points (a plane).
    void plate(const std::vector<V3>& pts);
    // A box between two corners, tilted by nothing.
    void box(V3 lo, V3 hi);
    // A smooth upright body: at each height its half width and depth follow
    // the profile through the given points (height, half width, depth), its
    // cross-section half an ellipse facing the viewer.
    struct Profile {
        float y, width, depth;
    };
    void lathe(float cx, float cz, const std::vector<Profile>& profile);

    // Lights every covered pixel into the canvas and draws the outlines.
    void render(Canvas& c, bool outline = true) const;

    bool covered(int x, int y) const { return frags[size_t(y) * w + x].material >= 0; }
    const Fragment& at(int x, int y) const { return frags[size_t(y) * w + x]; }

private:
    float crease(int x, int y) const;
    void put(int x, int y, float z, V3 n, V3 p);
    int mat_ = 0, obj_ = 0, last_object_ = 0;
};

float pattern_value(Pattern p, V3 pos, V3 n, float scale);

}  // namespace kit
