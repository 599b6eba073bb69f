/*
 * Turns a bank's bytes into an FmBank in two steps: header, counts and total size are checked
 * first, and only then are patches and drums copied out.
 */
#include "drivers/fm_bank.h"

#include <cstring>

namespace drivers {
namespace {

FmPatch read_patch(const uint8_t* p) {
    return FmPatch{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], int8_t(p[11])};
}

}  // namespace

bool read_fm_bank(const uint8_t* bytes, size_t size, FmBank& bank) {
    if (!bytes || size < kBankHeader || std::memcmp(bytes, kBankMagic, 4) != 0 || bytes[4] != kBankVersion) return false;
    const int programs = bytes[5], drums = bytes[6];
    if (programs < 1 || programs > kPrograms || drums > kDrumKeys) return false;
    // 128 programs and 47 drums need 8 + 1536 + 658 = 2202 bytes; a longer buffer passes and its
    // tail is ignored.
    if (kBankHeader + size_t(programs) * kPatchBytes + size_t(drums) * kDrumBytes > size) return false;
    const uint8_t* p = bytes + kBankHeader;
    bank.programs = programs;
    for (int i = 0; i < programs; ++i, p += kPatchBytes) bank.patch[i] = read_patch(p);
    bank.drums = drums;
    for (int i = 0; i < drums; ++i, p += kDrumBytes) bank.drum[i] = FmDrum{uint8_t(p[0] & 0x7F), uint8_t(p[1] & 0x7F), read_patch(p + 2)};
    return true;
}

}  // namespace drivers
