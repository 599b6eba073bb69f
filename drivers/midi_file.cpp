#include "drivers/midi_file.h"

#include <cstring>

namespace drivers {
namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

}  // namespace

bool MidiSong::load(const uint8_t* data, size_t size) {
    loaded_ = false;
    if (!data || size < 14 || std::memcmp(data, "MThd", 4) != 0) return false;
    const uint32_t header = be32(data + 4);
    if (header < 6 || header > size - 8) return false;
    const uint16_t format = be16(data + 8), tracks = be16(data + 10), division = be16(data + 12);
    // Ticks per quarter note only; one track or several played together.
    if (format > 1 || tracks == 0 || tracks > kMaxTracks || (format == 0 && tracks != 1)) return false;
    if (division == 0 || (division & 0x8000)) return false;
    size_t at = 8 + size_t(header);
    int found = 0;
    while (found < tracks) {
        if (size - at < 8) return false;  // a track missing
        const uint32_t length = be32(data + at + 4);
        if (length > size - at - 8) return false;  // a chunk past the end
        if (std::memcmp(data + at, "MTrk", 4) == 0)
            tracks_[found++] = Track{uint32_t(at + 8), uint32_t(at + 8 + length), 0, 0, 0, false};
        at += 8 + size_t(length);  // other chunks are passed over
    }
    data_ = data;
    size_ = size;
    division_ = division;
    tracks_count_ = found;
    loaded_ = true;
    rewind();
    return true;
}

void MidiSong::rewind() {
    tick_ = 0;
    fraction_ = 0;
    tempo_ = 500000;  // 120 quarter notes a minute until the song says
    stalled_ = false;
    for (int i = 0; i < tracks_count_; ++i) {
        Track& t = tracks_[i];
        t.pos = t.start;
        t.next = 0;
        t.running = 0;
        t.ended = false;
        read_delta(t);
    }
}

// A variable-length number: seven bits a byte, at most four bytes.
bool MidiSong::read_number(Track& t, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (t.pos >= t.end) return false;
        const uint8_t b = data_[t.pos++];
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;
}

bool MidiSong::read_delta(Track& t) {
    uint32_t delta;
    if (!read_number(t, delta)) {
        t.ended = true;
        return false;
    }
    t.next += delta;
    return true;
}

MidiSong::Track* MidiSong::next_due(uint64_t until) {
    Track* best = nullptr;
    for (int i = 0; i < tracks_count_; ++i) {
        Track& t = tracks_[i];
        if (!t.ended && t.next <= until && (!best || t.next < best->next)) best = &t;
    }
    return best;
}

void MidiSong::play_event(Track& t, MidiSink& sink) {
    if (t.pos >= t.end) {
        t.ended = true;
        return;
    }
    uint8_t status = data_[t.pos];
    if (status & 0x80)
        t.pos++;
    else
        status = t.running;  // running status
    if (status == 0) {
        t.ended = true;  // data with no status before it
        return;
    }
    if (status == 0xFF || status == 0xF0 || status == 0xF7) {
        // Meta and system-exclusive events: a length, then their bytes.
        uint8_t type = 0;
        if (status == 0xFF) {
            if (t.pos >= t.end) {
                t.ended = true;
                return;
            }
            type = data_[t.pos++];
        }
        uint32_t length;
        if (!read_number(t, length) || length > t.end - t.pos) {
            t.ended = true;
            return;
        }
        const uint8_t* bytes = data_ + t.pos;
        t.pos += length;
        t.running = 0;
        if (status == 0xFF && type == 0x2F) {
            t.ended = true;  // the end of the track, at this event's tick
            return;
        }
        if (status == 0xFF && type == 0x51 && length >= 3) {
            const uint32_t tempo = uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | bytes[2];
            if (tempo > 0) tempo_ = tempo;
        } else if (status != 0xFF) {
            sink.sysex(status == 0xF0, bytes, length);
        }
    } else if (status > 0xF0) {
        t.ended = true;  // no such event in a file
        return;
    } else {
        t.running = status;
        const uint32_t n = (status & 0xE0) == 0xC0 ? 1 : 2;  // program change, channel pressure: one
        if (t.end - t.pos < n) {
            t.ended = true;
            return;
        }
        const uint8_t d1 = data_[t.pos++] & 0x7F;
        const uint8_t d2 = n == 2 ? data_[t.pos++] & 0x7F : 0;
        sink.message(status, d1, d2);
    }
    read_delta(t);
}

void MidiSong::advance(uint32_t microseconds, MidiSink& sink) {
    if (!playing()) return;
    fraction_ += uint64_t(microseconds) * division_;
    uint64_t until = tick_ + fraction_ / tempo_;
    fraction_ %= tempo_;
    bool looped = false;
    for (;;) {
        // Every event consumes bytes of its track, so this ends.
        while (Track* t = next_due(until)) play_event(*t, sink);
        uint64_t end = 0;
        bool all_ended = true;
        for (int i = 0; i < tracks_count_; ++i) {
            all_ended = all_ended && tracks_[i].ended;
            if (tracks_[i].next > end) end = tracks_[i].next;
        }
        if (!all_ended) break;
        // The end: again from the beginning, with the time left over. A song
        // that takes no time, or less than the time being played, stops.
        if (end == 0 || looped || end > until) {
            stalled_ = true;
            sink.restart();
            return;
        }
        const uint64_t left = until - end;
        sink.restart();
        rewind();
        looped = true;
        until = left;
    }
    tick_ = until;
}

}  // namespace drivers
