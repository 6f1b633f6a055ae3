#pragma once

// Marks the calling thread as inside an audio block for its lifetime, so code
// that must never run there (a parameter change pushed from a control) can
// assert it.
class AudioBlockMarker {
public:
    AudioBlockMarker() : mOuter(sInside) { sInside = true; }
    ~AudioBlockMarker() { sInside = mOuter; }

    AudioBlockMarker(const AudioBlockMarker&) = delete;
    AudioBlockMarker& operator=(const AudioBlockMarker&) = delete;

    static bool isInsideBlock() { return sInside; }

private:
    static inline thread_local bool sInside = false;
    bool mOuter;
};
