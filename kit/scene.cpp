/*
 * Shapes are reduced to depths and normals at pixel centres, which put stores when they are nearer
 * than what the pixel already holds. Compound shapes lean on simpler ones: tube strings capsules
 * together, a capsule is a row of spheres, and a box is made of plates. The current material must
 * be in the list before a shape is drawn, because put reads it at once. render comes last: it
 * shades the finished fragments, then compares neighbouring depths and objects to find outlines.
 */
#include "kit/scene.h"

#include <algorithm>

#include "kit/noise.h"

namespace kit {

void Scene::put(int x, int y, float z, V3 n, V3 p) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const Material& m = materials[mat_];
    // A pixel whose screen threshold reaches alpha is dropped before it can store a depth, so a
    // surface farther away shows through the hole, whichever of the two is drawn first.
    if (m.alpha < 1.0f && bayer4(x, y) >= m.alpha) return;
    Fragment& f = frags[size_t(y) * w + x];
    // On equal depth the earlier fragment stays.
    if (z <= f.z) return;
    f = {z, n, p, mat_, obj_};
}

void Scene::sphere(V3 c, float r) {
    if (r <= 0) return;
    const int x0 = int(std::floor(c.x - r)), x1 = int(std::ceil(c.x + r));
    const int y0 = int(std::floor(c.y - r)), y1 = int(std::ceil(c.y + r));
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) {
            const float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y, d2 = dx * dx + dy * dy;
            if (d2 >= r * r) continue;
            const float dz = std::sqrt(r * r - d2);
            // The offset over r already has length 1. With r = 2 and dx = dy = 0.5, dz is 1.87 and
            // the normal (0.25, 0.25, 0.94).
            put(x, y, c.z + dz, {dx / r, dy / r, dz / r}, {x + 0.5f, y + 0.5f, c.z + dz});
        }
}

void Scene::ellipsoid(V3 c, V3 r) {
    const int x0 = int(std::floor(c.x - r.x)), x1 = int(std::ceil(c.x + r.x));
    const int y0 = int(std::floor(c.y - r.y)), y1 = int(std::ceil(c.y + r.y));
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) {
            const float u = (x + 0.5f - c.x) / r.x, v = (y + 0.5f - c.y) / r.y, q = u * u + v * v;
            if (q >= 1) continue;
            const float s = std::sqrt(1 - q);
            // Dividing by the radius a second time gives the true normal of a stretched sphere.
            // With radii 4, 2, 2 and u = v = 0.5 it points along (0.125, 0.25, 0.35), more towards
            // the short axis.
            put(x, y, c.z + r.z * s, normalize({u / r.x, v / r.y, s / r.z}), {x + 0.5f, y + 0.5f, c.z + r.z * s});
        }
}

void Scene::capsule(V3 a, V3 b, float ra, float rb) {
    const float len = length(b - a);
    // A quarter of the smaller radius makes the spheres overlap into a smooth rod; the floor of
    // 0.25 bounds the work for thin ones. Radii 4 and 2 give 0.5, so a length of 10 takes 20 steps
    // and 21 spheres.
    const float step = std::max(0.25f, std::min(ra, rb) * 0.25f);
    const int n = std::max(1, int(std::ceil(len / step)));
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / n;
        sphere(lerp(a, b, t), ra + (rb - ra) * t);
    }
}

// curve_point works on 2D points, so the path is split into an (x, y) curve and a (z, radius)
// curve, both read at the same t to stay in step.
void Scene::tube(const std::vector<V3>& pts, const std::vector<float>& radii, int samples) {
    if (pts.empty()) return;
    std::vector<V2> xy, zr;
    for (size_t i = 0; i < pts.size(); ++i) {
        xy.push_back({pts[i].x, pts[i].y});
        // A short radius list repeats its last entry: {3, 1} over four points gives 3, 1, 1, 1.
        zr.push_back({pts[i].z, radii.empty() ? 1.0f : radii[std::min(i, radii.size() - 1)]});
    }
    V3 prev{};
    float prev_r = 0;
    for (int i = 0; i <= samples; ++i) {
        const float t = float(i) / samples;
        const V2 a = curve_point(xy, t), b = curve_point(zr, t);
        const V3 p{a.x, a.y, b.x};
        if (i > 0) capsule(prev, p, prev_r, b.y);
        prev = p;
        prev_r = b.y;
    }
}

void Scene::plate(const std::vector<V3>& pts) {
    if (pts.size() < 3) return;
    V3 n{0, 0, 0};
    // Newell's method: robust for any planar polygon.
    for (size_t i = 0; i < pts.size(); ++i) {
        const V3 a = pts[i], b = pts[(i + 1) % pts.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    n = normalize(n);
    if (n.z < 0) n = n * -1.0f;
    // Nearly edge-on plates are skipped. As z is found by dividing by n.z, this also limits the
    // depth change to about 50 per pixel.
    if (n.z < 0.02f) return;
    const V3 o = pts[0];
    std::vector<V2> poly;
    for (auto& p : pts) poly.push_back({p.x, p.y});
    fill_polygon(w, h, poly, [&](int x, int y) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Solves the plane through o for z. With n = (0.6, 0, 0.8), a pixel centre 4 to the right
        // of o lies 0.6 * 4 / 0.8 = 3 farther back.
        const float z = o.z - (n.x * (px - o.x) + n.y * (py - o.y)) / n.z;
        V3 nn = n;
        if (bevel > 0) {
            // Round the rim: near an edge the surface turns towards it.
            float best = 1e9f, ox = 0, oy = 0;
            for (size_t i = 0; i < poly.size(); ++i) {
                const V2 a = poly[i], b = poly[(i + 1) % poly.size()];
                const float vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
                const float t = l2 > 0 ? std::clamp(((px - a.x) * vx + (py - a.y) * vy) / l2, 0.0f, 1.0f) : 0;
                const float qx = a.x + t * vx - px, qy = a.y + t * vy - py, d = std::hypot(qx, qy);
                if (d < best) best = d, ox = d > 0 ? qx / d : 0, oy = d > 0 ? qy / d : 0;
            }
            // The normal bends but z stays on the plane. The tilt fades from 1.2 at the edge to 0
            // at the bevel width: with bevel 2 and distance 0.5 it is 1.2 * 0.75 = 0.9.
            if (best < bevel) nn = normalize(n + V3{ox, oy, 0} * (1.2f * (1 - best / bevel)));
        }
        put(x, y, z, nn, {px, py, z});
    });
}

void Scene::box(V3 lo, V3 hi) {
    const V3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    plate({c[4], c[5], c[6], c[7]});  // front
    plate({c[0], c[1], c[5], c[4]});  // top
    plate({c[3], c[2], c[6], c[7]});  // bottom
    plate({c[0], c[3], c[7], c[4]});  // left
    plate({c[1], c[2], c[6], c[5]});  // right
}

// The profile must run downwards with growing y, because the sampled heights are later searched as
// a sorted list.
void Scene::lathe(float cx, float cz, const std::vector<Profile>& prof) {
    if (prof.size() < 2) return;
    std::vector<V2> wp, dp;
    for (auto& p : prof) wp.push_back({p.y, p.width}), dp.push_back({p.y, p.depth});
    // Sample the profile densely by height.
    const float y0 = prof.front().y, y1 = prof.back().y;
    const int n = std::max(2, int((y1 - y0) * 4));
    std::vector<float> hy, hw, hd;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / n;
        const V2 a = curve_point(wp, t), b = curve_point(dp, t);
        hy.push_back(a.x), hw.push_back(std::max(0.0f, a.y)), hd.push_back(std::max(0.0f, b.y));
    }
    auto at = [&](float y, float& w, float& d) {
        if (y < hy.front() || y > hy.back()) return false;
        const auto it = std::lower_bound(hy.begin(), hy.end(), y);
        const size_t k = std::min<size_t>(hy.size() - 1, std::max<size_t>(1, it - hy.begin()));
        const float f = hy[k] > hy[k - 1] ? (y - hy[k - 1]) / (hy[k] - hy[k - 1]) : 0;
        w = hw[k - 1] + (hw[k] - hw[k - 1]) * f;
        d = hd[k - 1] + (hd[k] - hd[k - 1]) * f;
        // Counting such narrow places as outside protects the division by w in surface.
        return w > 0.01f;
    };
    auto surface = [&](float x, float y, float& z) {
        float w, d;
        if (!at(y, w, d)) return false;
        const float u = (x - cx) / w;
        if (u * u >= 1) return false;
        z = cz + d * std::sqrt(1 - u * u);
        return true;
    };
    float wmax = 0;
    for (float w : hw) wmax = std::max(wmax, w);
    for (int y = std::max(0, int(std::floor(y0))); y <= std::min(h - 1, int(std::ceil(y1))); ++y)
        for (int x = std::max(0, int(cx - wmax - 1)); x <= std::min(w - 1, int(cx + wmax + 1)); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            float z;
            if (!surface(px, py, z)) continue;
            // The normal comes from depths 0.7 pixels away on four sides. Where such a point
            // misses the body, z - 0.7 stands in, so the rim leans outwards: past the left edge,
            // with zr = z, the x part is -0.7 / 1.4 = -0.5.
            float zl = z, zr = z, zu = z, zd = z;
            surface(px - 0.7f, py, zl) || (zl = z - 0.7f, true);
            surface(px + 0.7f, py, zr) || (zr = z - 0.7f, true);
            surface(px, py - 0.7f, zu) || (zu = z - 0.7f, true);
            surface(px, py + 0.7f, zd) || (zd = z - 0.7f, true);
            const V3 n = normalize({-(zr - zl) / 1.4f, -(zd - zu) / 1.4f, 1});
            put(x, y, z, n, {px, py, z});
        }
}

float pattern_value(Pattern p, V3 pos, V3 n, float s) {
    switch (p) {
        case Pattern::none: return 0;
        case Pattern::noise: return (fbm(pos.x * 0.3f * s, pos.y * 0.3f * s, 3, 7) - 0.5f) * 2;
        case Pattern::fur: {
            // The pattern changes about four times faster across than down, which makes upright
            // strands; the inner noise bends them.
            const float v = value_noise(pos.x * 1.1f * s, pos.y * 0.28f * s + value_noise(pos.x * 0.3f, pos.y * 0.3f, 3) * 2, 11);
            return (v - 0.5f) * 2;
        }
        case Pattern::scales: {
            const float cs = 3.2f / s;
            const float row = std::floor(pos.y / cs);
            // Odd rows shift by half a cell, so the scales interlock like bricks.
            const float off = (int(row) & 1) ? cs * 0.5f : 0;
            const float fx = (pos.x + off) / cs - std::floor((pos.x + off) / cs) - 0.5f;
            const float fy = pos.y / cs - row;
            const float d = std::sqrt(fx * fx * 1.4f + fy * fy);
            // d is measured from the middle of the cell's top. The shade falls from 0.6 there
            // towards 0.05 and drops to -1 beyond 0.55: straight down, fy = 0.5 gives 0.1 and fy =
            // 0.6 gives -1.
            return d > 0.55f ? -1.0f : 0.6f - d;
        }
        case Pattern::stripes: return std::sin(pos.y * 1.2f * s);
        case Pattern::wood: {
            const float v = std::sin((pos.x * 0.25f + fbm(pos.x * 0.08f, pos.y * 0.6f * s, 3, 5) * 3) * 3.0f * s);
            return v * 0.7f + (value_noise(pos.x * 0.2f, pos.y * 2.0f * s, 9) - 0.5f);
        }
        case Pattern::cloth: {
            // Soft folds falling down the cloth, broken by noise.
            const float v = std::sin(pos.x * 0.32f * s + fbm(pos.x * 0.04f, pos.y * 0.035f, 3, 2) * 9.0f);
            return v * 0.55f + (fbm(pos.x * 0.12f * s, pos.y * 0.08f * s, 2, 3) - 0.5f) * 0.9f;
        }
        case Pattern::stone: {
            const float v = fbm(pos.x * 0.22f * s, pos.y * 0.22f * s, 4, 13);
            // Small only where the noise passes through 0.5, so the cracks come out as thin
            // winding lines.
            const float crack = std::abs(value_noise(pos.x * 0.15f * s, pos.y * 0.15f * s, 17) - 0.5f);
            return (v - 0.5f) * 1.6f - (crack < 0.03f ? 1.0f : 0.0f);
        }
        case Pattern::hammered: return (value_noise(pos.x * 0.9f * s, pos.y * 0.9f * s, 21) - 0.5f) * 2;
    }
    (void)n;
    return 0;
}

float Scene::crease(int x, int y) const {
    // How much nearer surface surrounds the pixel: 0 open, 1 deep in a fold.
    static const int kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    const float z = at(x, y).z;
    float sum = 0;
    for (auto& d : kDirs)
        for (int r = 2; r <= 6; r += 2) {
            const int nx = x + d[0] * r, ny = y + d[1] * r;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const Fragment& g = at(nx, ny);
            if (g.material < 0) continue;
            const float rise = g.z - z - 0.5f;
            // Nearer samples need less rise to count in full. At r = 2 a neighbour 2 higher has
            // rise 1.5 and adds 0.5; a total of 10 out of the 24 samples already means fully
            // creased.
            if (rise > 0) sum += std::min(1.0f, rise / (r * 1.5f));
        }
    return std::min(1.0f, sum / 10.0f);
}

void Scene::render(Canvas& c, bool outline) const {
    const V3 half = normalize(light + V3{0, 0, 1});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Fragment& f = at(x, y);
            if (f.material < 0) continue;
            const Material& m = materials[f.material];
            float s;
            if (m.emissive >= 0) {
                s = m.emissive;
            } else {
                const float d = std::max(0.0f, dot(f.n, light));
                s = m.ambient + m.diffuse * d;
                if (m.specular > 0) s += m.specular * std::pow(std::max(0.0f, dot(f.n, half)), m.shininess);
            }
            if (m.pattern != Pattern::none) s += m.pattern_amount * pattern_value(m.pattern, f.p, f.n, m.pattern_scale);
            // Creases darken light and pattern together, but not the bias added afterwards.
            // Emissive materials keep their shade even in a fold.
            if (m.emissive < 0 && occlusion > 0) s *= 1.0f - occlusion * crease(x, y);
            s += m.bias;
            c.set(x, y, m.ramp, std::clamp(s, 0.0f, 1.0f));
        }
    if (!outline) return;
    static const int kDx[4] = {1, -1, 0, 0}, kDy[4] = {0, 0, 1, -1};
    std::vector<uint8_t> mark(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Fragment& f = at(x, y);
            for (int k = 0; k < 4; ++k) {
                const int nx = x + kDx[k], ny = y + kDy[k];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const Fragment& g = at(nx, ny);
                if (g.material < 0) continue;
                // Screened materials draw no outline around themselves, or their holes would fill
                // with ink.
                if (materials[g.material].alpha < 1.0f) continue;
                if (f.material < 0) {
                    mark[size_t(y) * w + x] = 1;  // the figure's edge against the ground
                } else if (g.object != f.object && g.z > f.z + edge_depth) {
                    mark[size_t(y) * w + x] = 2;  // a part in front of another
                }
            }
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = mark[size_t(y) * w + x];
            if (k == 1) {
                c.value(x, y, ink);
            } else if (k == 2) {
                Cell& cell = c.cell(x, y);
                if (cell.count) cell.shade = 0.0f;
            }
        }
}

}  // namespace kit
