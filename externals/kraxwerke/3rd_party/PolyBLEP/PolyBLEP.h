#pragma once

#include "ApproxMath.h"
#include "OscillatorShared.h"

// Band-limited analog shapes: each jump is smoothed by a polynomial step
// residual and each kink by a ramp residual, within one increment of it.
class PolyBLEP {
public:
    // Fixed underlying type: callers store and pass plain numbers, and any
    // number outside 0..13 is a valid (silent) shape.
    enum Waveform : int {
        SIN = 0,
        COS,
        TRI,
        SQR,
        RECT,
        SAW,
        RAMP,
        TRI2,
        SQR2,
        HALF,
        FULL,
        TRIP,
        TRAP,
        TRAP2,
    };

    PolyBLEP(double sampleRate, Waveform waveform, double frequency);
    virtual ~PolyBLEP() = default;

    // Keeps the frequency: the increment is rescaled to the new rate.
    void setSampleRate(double sampleRate);
    // Inline: a voice sets it every sample.
    void setFrequency(double frequency) { mDt = frequency / mSampleRate; }
    void setdt(double dt) { mDt = dt; }
    double getFreqInHz() const { return mDt * mSampleRate; }
    void setWaveform(Waveform waveform) { mWaveform = waveform; }
    void setPulseWidth(double width) { mPulseWidth = width; }
    void setOffset(double offset) { mOffset = offset; }

    // Wraps any x into 0 <= phase < 1.
    void sync(double x);

    double get() const;
    void inc() { mT = Kraxwerke::truncFrac(mT + mDt); }
    // get() plus the offset, then advance.
    double getAndInc();
    // The shape squeezed into the first `width` of the period, silent after.
    double getAndInc(double width);
    // The same with the sine shapes read through Kraxwerke::ApproxMath.
    // Inline for the plain sine (a kick's every sample): a sine has no edge
    // to smooth, so the phase and one series are all of it.
    double getAndIncApprox(double width)
    {
        if (mWaveform != SIN || Kraxwerke::WidthWindow::applies(width))
            return getAndIncApproxShaped(width);
        const double v = Kraxwerke::ApproxMath::sinCycle(mT) + mOffset;
        inc();
        return v;
    }
    // n samples of getAndIncApprox(width[i]), sample i at increment dt[i]
    // (the one in force when it is read; the last stays set), into out:
    // the same bits, with a plain sine's values computed four at a time.
    void getAndIncApprox(const double* dt, const double* width, double* out, int n);
    // The same for a plain sine (the caller knows no window applies).
    void getAndIncSineApprox(const double* dt, double* out, int n);

    double getPhase() const { return mT; }
    double getdt() const { return mDt; }
    double getSampleRate() const { return mSampleRate; }
    Waveform getWaveform() const { return mWaveform; }
    double getPulseWidth() const { return mPulseWidth; }
    double getOffset() const { return mOffset; }

    // The shapes at the current phase.
    double sin() const;
    double cos() const;
    double tri() const;
    double sqr() const;
    double rect() const;
    double saw() const;
    double ramp() const;
    double tri2() const;
    double sqr2() const;
    double half() const;
    double full() const;
    double trip() const;
    double trap() const;
    double trap2() const;

private:
    // getAndIncApprox for every shape but the plain sine.
    double getAndIncApproxShaped(double width);

    Waveform mWaveform;
    double mSampleRate;
    double mDt;
    double mPulseWidth = 0.5;
    double mT = 0.0;
    double mOffset = 0.0;
};
