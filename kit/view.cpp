/*
 * Composes a first-person view by painting wall pieces over a background, far to near, so that
 * nearer walls cover farther ones. compose_view first gathers wall codes and picture variants for
 * five depths of seven columns, then draws from those tables. The right half is drawn with
 * left-hand pieces and mirrored afterwards; the wall straight ahead spans both halves, so it must
 * go on after the mirroring.
 */
#include "kit/view.h"

#include "kit/walls.h"

namespace kit {

namespace {

// Corrects by one map width only, so v must lie in -22 to 43: -1 gives 21, 22 gives 0.
int wrap22(int v) { return v < 0 ? v + 22 : v > 21 ? v - 22 : v; }

int side_code(const WallGrid& g, int x, int y, int side) { return (g[wrap22(y)][wrap22(x)] >> (2 * side)) & 3; }

uint32_t next_wall_random(uint32_t& seed) {
    seed = (seed * 0x1997A5u + 1) & 0xFFFFFF;
    return seed;
}

// Piece numbers by column (0 outermost, 3 the centre) and depth; -1 means nothing is drawn there.
const int kFrontOf[4][5] = {{-1, -1, -1, 10, -1}, {-1, -1, 8, 9, -1}, {4, 5, 6, 7, -1}, {0, 1, 2, 3, -1}};
const int kSideOf[4][5] = {{-1, -1, -1, 8, 9}, {-1, -1, 7, 5, 6}, {0, 1, 2, 3, 4}, {-1, -1, -1, -1, -1}};

}  // namespace

void set_wall(WallGrid& g, int x, int y, int side, int kind) {
    static const int dx[4] = {0, 1, 0, -1}, dy[4] = {1, 0, -1, 0};
    auto put = [&](int xx, int yy, int s) {
        uint8_t& b = g[wrap22(yy)][wrap22(xx)];
        b = uint8_t((b & ~(3 << (2 * s))) | (kind << (2 * s)));
    };
    put(x, y, side);
    // The neighbour's opposite side gets the same kind: east of (21, 5) is also west of (0, 5).
    put(x + dx[side], y + dy[side], (side + 2) % 4);
}

Image compose_view(const std::array<std::vector<uint8_t>, 3>& pics, const WallGrid& g, int vx, int vy, int facing) {
    static const int kGather[4][5] = {{1, 0, 3, 0, 1}, {0, 1, 0, 1, 2}, {-1, 0, 1, 2, 3}, {0, -1, 2, 3, 0}};
    const int u = kGather[facing][0], v = kGather[facing][1];
    const int left = kGather[facing][2], front = kGather[facing][3], right = kGather[facing][4];
    int slots[5][7] = {}, variant[5][7] = {};
    int lx = vx, ly = vy;
    for (int d = 0; d < 5; ++d) {
        int cx[7], cy[7];
        for (int i = 0; i < 7; ++i) cx[i] = wrap22(lx + (i - 3) * u), cy[i] = wrap22(ly - (i - 3) * v);
        for (int k = 0; k < 7; ++k) {
            int owner = k;
            if (k < 3) {
                const int side = side_code(g, cx[k + 1], cy[k + 1], left);
                const int f = side_code(g, cx[k], cy[k], front);
                // A side wall wins over the front beyond it; 0x80 marks a front, with its kind in
                // the low two bits.
                slots[d][k] = side ? side : f ? 0x80 + f : 0;
                if (side) owner = k + 1;
            } else if (k == 3) {
                slots[d][k] = side_code(g, cx[3], cy[3], front);
            } else {
                const int side = side_code(g, cx[k - 1], cy[k - 1], right);
                const int f = side_code(g, cx[k], cy[k], front);
                slots[d][k] = side ? side : f ? 0x80 + f : 0;
                if (side) owner = k - 1;
            }
            // Seeding from the owning square keeps its variant the same from every viewpoint: (0,
            // 0) steps to 1, variant 1.
            uint32_t seed = uint32_t(cy[owner] * 256 + cx[owner]);
            variant[d][k] = int(next_wall_random(seed) % 3);
        }
        lx = wrap22(lx + v);
        ly = wrap22(ly + u);
    }

    Image view(112, 88);
    const Image bg = unpack_nibbles(pics[0].data(), 56, 88);
    for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 56; ++x) view.at(x, y) = view.at(x + 56, y) = bg.at(x, y);

    auto draw = [&](int k, int d, bool is_front, int code) {
        int slot = k, shift = 0;
        if (k > 3) slot = 6 - k, shift = 56;
        const int piece = is_front ? kFrontOf[slot][d] : kSideOf[slot][d];
        if (piece < 0) return;
        const WallPiece& p = is_front ? front_pieces()[piece] : side_pieces()[piece];
        const WallSprite& sp = wall_sprites()[p.sprite];
        const int var = variant[d][k];
        const size_t at = var == 0 ? size_t(kViewBackgroundBytes + sp.offset) : size_t(sp.offset);
        const Image spr = unpack_nibbles(pics[var].data() + at, sp.units * 8, sp.rows);
        // The door image comes first in a sprite, the wall image door_offset columns on, so a
        // secret door (3) shows as plain wall. Front piece 1 reads columns 5-59 for a door, 61-115
        // otherwise.
        const int move = code == 2 ? 0 : p.door_offset;
        for (int r = 0; r <= p.y2; ++r)
            for (int x = p.x1; x <= p.x2; ++x) {
                const int tx = p.dx + (x - p.x1) + shift, ty = p.dy + r;
                if (view.inside(tx, ty) && x + move < spr.w) view.at(tx, ty) = spr.at(x + move, r);
            }
    };
    int far = 4;
    for (int d = 0; d < 4; ++d)
        if (slots[d][3]) {
            far = d;
            break;
        }
    for (int d = far; d >= 0; --d) {
        // Works outward from the centre: a side wall ends the row because it hides the rest, while
        // a front or a gap lets the next column be drawn.
        for (int k : {2, 1, 0}) {
            const int s = slots[d][k];
            if (!s) continue;
            if (s & 0x80) {
                draw(k, d, true, s & 3);
                continue;
            }
            draw(k, d, false, s);
            break;
        }
        for (int k : {4, 5, 6}) {
            const int s = slots[d][k];
            if (!s) continue;
            if (s & 0x80) {
                draw(k, d, true, s & 3);
                continue;
            }
            draw(k, d, false, s);
            break;
        }
    }
    for (int y = 0; y < 88; ++y)
        for (int i = 0; i < 28; ++i) std::swap(view.at(56 + i, y), view.at(111 - i, y));
    // Only depth far can hold a wall here; at 4 the table has no piece and draw returns.
    for (int d = far; d >= 0; --d)
        if (slots[d][3]) draw(3, d, true, slots[d][3]);
    return view;
}

}  // namespace kit
