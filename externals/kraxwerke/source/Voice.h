#pragma once

// A placeholder voice of the library: silent, with a key and a busy flag.
class Voice {
public:
    int key = -1;
    bool active = false;

    double nextSample() const { return 0.0; }
    void setFree() { active = false; }
    void reset() { key = -1; }
};
