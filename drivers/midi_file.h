// The drivers' sequencer for standard MIDI files (format 0 or 1, up to 16
// tracks, ticks per quarter note), played from the song's own bytes, which
// stay in place while it plays. The bytes are outside input: no chunk
// length, event length or delta time makes it read past the song, and a
// song that takes no time to play cannot keep it busy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace drivers {

// What the song plays: channel messages, system-exclusive messages, and
// the moment it begins again. A system-exclusive event of the file is its
// bytes after F0h (with the F7h that ends them) or, for an F7h event, bytes
// to send as they are.
class MidiSink {
public:
    virtual ~MidiSink() = default;
    virtual void message(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    virtual void sysex(bool after_f0, const uint8_t* bytes, size_t count) {
        (void)after_f0, (void)bytes, (void)count;
    }
    virtual void restart() {}
};

class MidiSong {
public:
    static constexpr int kMaxTracks = 16;

    // Takes a song; false (and no song) when its bytes are no standard MIDI
    // file this sequencer plays, or a chunk runs past their end.
    bool load(const uint8_t* data, size_t size);
    void unload() { loaded_ = false; }
    bool loaded() const { return loaded_; }
    // Back to the beginning.
    void rewind();
    // Plays what falls due in the next `microseconds`. At its end the song
    // begins again; one that ends without taking any time stops.
    void advance(uint32_t microseconds, MidiSink& sink);
    bool playing() const { return loaded_ && !stalled_; }

    uint16_t division() const { return division_; }
    uint32_t tempo() const { return tempo_; }  // microseconds a quarter note

private:
    struct Track {
        uint32_t start, end;  // the event bytes within the song
        uint32_t pos;
        uint64_t next;  // absolute tick of the next event
        uint8_t running;
        bool ended;
    };
    bool read_delta(Track& t);
    bool read_number(Track& t, uint32_t& value);
    void play_event(Track& t, MidiSink& sink);
    Track* next_due(uint64_t until);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool loaded_ = false;
    bool stalled_ = false;
    uint16_t division_ = 96;
    uint32_t tempo_ = 500000;
    int tracks_count_ = 0;
    Track tracks_[kMaxTracks] = {};
    uint64_t tick_ = 0;       // the song's time
    uint64_t fraction_ = 0;   // microseconds x division short of the next tick
};

}  // namespace drivers
