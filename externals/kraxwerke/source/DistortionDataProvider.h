/*
 * Holds the factory transfer curves as 85 named members and offers them by number through slot(),
 * which follows a table of pointers. init() seeds the generator and then calls for each curve to
 * be rebuilt, so the noise curves depend on the seed and on the order of the builders. The random
 * source is reached through an interface, which lets a caller supply another one in place of the
 * built-in generator. Once built, curves are meant to be read or copied out, not changed in place.
 */
#pragma once

#include "LookUp.h"

#include "KxRandom.h"

#include <array>
#include <cstdint>
#include <string>

namespace Kraxwerke {

// Every factory transfer curve, computed once at construction and read-only
// afterwards. Users copy a curve into their own table; the slot numbers are
// the order of the members below.
class DistortionDataProvider {
public:
    // Valid slot indices are 0 to 84. This also sizes mSlots, so a new curve needs a member, a
    // table entry and a higher count together: an array entry left without an initializer would be
    // null, and slot() dereferences whatever it finds.
    static constexpr int kCurveCount = 85;
    // The last point of a curve has index 511.
    static constexpr uint16_t kCurvePoints = 512;
    // A fixed seed lets the generator repeat its sequence, so the noise curves come out alike at
    // each construction. Another value would change their shape, and with it the sound of programs
    // using them.
    static constexpr unsigned kSeed = 1600;

    // Where the noise curves draw from. The provider owns its generator so
    // that its curves never depend on other users of random numbers.
    class RandomSource {
    public:
        // Virtual, so that a source deleted through a RandomSource pointer runs its own
        // destructor.
        virtual ~RandomSource() = default;
        virtual void seed(unsigned value) = 0;
        // The type promises no range for this integer; the curve code wants values in [-1, 1],
        // which draw() supplies.
        virtual int next() = 0;
    };

    DistortionDataProvider();
    // The source is held by reference and not owned, so it has to outlive the last call that may
    // draw from it, including a later init().
    explicit DistortionDataProvider(RandomSource& source);
    virtual ~DistortionDataProvider() = default;

    // mSlots holds raw addresses of curves. A memberwise copy would keep pointing at the curves of
    // the object it was copied from, and would dangle once that object is gone.
    DistortionDataProvider(const DistortionDataProvider&) = delete;
    DistortionDataProvider& operator=(const DistortionDataProvider&) = delete;

    // Seeds the generator and rebuilds every curve, in dependency order.
    void init();

    // These 41 builders cover 85 curves, so some fill several slots. Running one by itself does
    // not repeat what init() does: the generator goes on from its present state, and a curve made
    // from others reads them as they are now.
    void initLinear();
    void initCompressor();
    void initSoftKneeCompressor();
    void initLimiter();
    void initSoftLimiter();
    void initWarmSaturation();
    void initClassicSaturation();
    void initHardOverload();
    void initFullClip();
    void initFuzzDrive1();
    void initFuzzDrive2();
    void initFuzzDrive3();
    void initFuzzDrive4();
    void initTarvelDrive();
    void initTyphoonFuzz();
    void initRAVLOKDrive();
    void initTube();
    void initSoftTube();
    void initSigmoidDrive();
    void initGrimmtockDrive();
    void initBiggies();
    void initViciousViper();
    void initAssKicking();
    void initTigersBlood();
    void initMadCat();
    void initElDiablo();
    void initTransistor();
    void initToxicDrive();
    void initInvertDrive();
    void initAngryZombie();
    void initFuriousMonster();
    void initKraxwerke();
    void initHardcoreFuzz();
    void initIndustrial();
    void initNeoFuzz();
    void initStairway2Hell();
    void initCustomDistortions();
    void initUnitCompressor();
    void initOutputSaturation();
    void initOutputLimiter();
    void initFuzzyFilterDrive();

    // A soft-knee limiter with threshold, knee width and ratio, written over
    // the whole of the given curve.
    void initSoftLimiter(DistoData& curve, double threshold, double kneeWidth, double ratio);

    // Cleans an embedded table (NaN and infinities become 0, values are held
    // to [-1, 1]) and resamples it onto the target's first 512 points.
    void convertData(DistoData& target, const double* source, uint16_t count);

    // The curve's points as a mono WAVE file with the writer's defaults
    // (32-bit float, 44100 Hz). False when the file could not be written.
    bool exportToWAVE(DistoData& curve, const std::string& path);

    // The index is not checked. A negative one turns into a huge size_t, so the caller must keep
    // to 0 through kCurveCount - 1. The reference leads into this provider and ends with it.
    DistoData& slot(int index) { return *mSlots[static_cast<size_t>(index)]; }
    // A const table still holds pointers to writable curves, so it is the const in the return type
    // that stops changes through this overload.
    const DistoData& slot(int index) const { return *mSlots[static_cast<size_t>(index)]; }

    // The number behind each member is its slot. Inserting or moving a member shifts all slots
    // after it, so code that uses numbers would silently pick another curve.
    DistoData Linear{kCurvePoints}; // 0
    DistoData Compressor{kCurvePoints}; // 1
    DistoData SoftKneeCompressor{kCurvePoints}; // 2
    DistoData Limiter{kCurvePoints}; // 3
    DistoData SoftLimiter{kCurvePoints}; // 4
    DistoData WarmSaturation{kCurvePoints}; // 5
    DistoData ClassicSaturation{kCurvePoints}; // 6
    DistoData HardOverload{kCurvePoints}; // 7
    DistoData FullClip{kCurvePoints}; // 8
    DistoData FuzzDrive1{kCurvePoints}; // 9
    DistoData FuzzDrive2{kCurvePoints}; // 10
    DistoData FuzzDrive3{kCurvePoints}; // 11
    DistoData FuzzDrive4{kCurvePoints}; // 12
    DistoData TarvelDrive{kCurvePoints}; // 13
    DistoData TyphoonFuzz{kCurvePoints}; // 14
    DistoData RAVLOKDrive1{kCurvePoints}; // 15
    DistoData RAVLOKDrive2{kCurvePoints}; // 16
    DistoData Tube{kCurvePoints}; // 17
    DistoData SoftTube{kCurvePoints}; // 18
    DistoData SigmoidDrive1{kCurvePoints}; // 19
    DistoData SigmoidDrive2{kCurvePoints}; // 20
    DistoData SigmoidDrive3{kCurvePoints}; // 21
    DistoData SigmoidDrive4{kCurvePoints}; // 22
    DistoData GrimmtockDrive1{kCurvePoints}; // 23
    DistoData GrimmtockDrive2{kCurvePoints}; // 24
    DistoData GrimmtockDrive3{kCurvePoints}; // 25
    DistoData GrimmtockDrive4{kCurvePoints}; // 26
    DistoData Biggies1{kCurvePoints}; // 27
    DistoData Biggies2{kCurvePoints}; // 28
    DistoData ViciousViper{kCurvePoints}; // 29
    DistoData AssKicking{kCurvePoints}; // 30
    DistoData TigersBlood{kCurvePoints}; // 31
    DistoData MadCat{kCurvePoints}; // 32
    DistoData ElDiablo{kCurvePoints}; // 33
    DistoData Transistor{kCurvePoints}; // 34
    DistoData ToxicDrive1{kCurvePoints}; // 35
    DistoData ToxicDrive2{kCurvePoints}; // 36
    DistoData ToxicDrive3{kCurvePoints}; // 37
    DistoData InvertDrive{kCurvePoints}; // 38
    DistoData AngryZombie{kCurvePoints}; // 39
    DistoData FuriousMonster{kCurvePoints}; // 40
    DistoData Kraxwerke1{kCurvePoints}; // 41
    DistoData Kraxwerke2{kCurvePoints}; // 42
    DistoData Kraxwerke3{kCurvePoints}; // 43
    DistoData Kraxwerke4{kCurvePoints}; // 44
    DistoData HardcoreFuzz1{kCurvePoints}; // 45
    DistoData HardcoreFuzz2{kCurvePoints}; // 46
    DistoData HardcoreFuzz3{kCurvePoints}; // 47
    DistoData HardcoreFuzz4{kCurvePoints}; // 48
    DistoData Industrial1{kCurvePoints}; // 49
    DistoData Industrial2{kCurvePoints}; // 50
    DistoData Industrial3{kCurvePoints}; // 51
    DistoData NeoFuzz{kCurvePoints}; // 52
    DistoData Stairway2Hell{kCurvePoints}; // 53
    DistoData CustomCurve01{kCurvePoints}; // 54
    DistoData CustomCurve02{kCurvePoints}; // 55
    DistoData CustomCurve03{kCurvePoints}; // 56
    DistoData CustomCurve04{kCurvePoints}; // 57
    DistoData CustomCurve27{kCurvePoints}; // 58
    // This one stands out of sequence, so the number in a name gives no single offset to its slot:
    // CustomCurve04 is slot 57, but CustomCurve05 is slot 59.
    DistoData CustomCurve05{kCurvePoints}; // 59
    DistoData CustomCurve06{kCurvePoints}; // 60
    DistoData CustomCurve07{kCurvePoints}; // 61
    DistoData CustomCurve08{kCurvePoints}; // 62
    DistoData CustomCurve09{kCurvePoints}; // 63
    DistoData CustomCurve10{kCurvePoints}; // 64
    DistoData CustomCurve11{kCurvePoints}; // 65
    DistoData CustomCurve12{kCurvePoints}; // 66
    DistoData CustomCurve13{kCurvePoints}; // 67
    DistoData CustomCurve14{kCurvePoints}; // 68
    DistoData CustomCurve15{kCurvePoints}; // 69
    DistoData CustomCurve16{kCurvePoints}; // 70
    DistoData CustomCurve17{kCurvePoints}; // 71
    DistoData CustomCurve18{kCurvePoints}; // 72
    DistoData CustomCurve19{kCurvePoints}; // 73
    DistoData CustomCurve20{kCurvePoints}; // 74
    DistoData CustomCurve21{kCurvePoints}; // 75
    DistoData CustomCurve22{kCurvePoints}; // 76
    DistoData CustomCurve23{kCurvePoints}; // 77
    DistoData CustomCurve24{kCurvePoints}; // 78
    DistoData CustomCurve25{kCurvePoints}; // 79
    DistoData CustomCurve26{kCurvePoints}; // 80
    DistoData UnitCompressor{kCurvePoints}; // 81
    DistoData OutputSaturation{kCurvePoints}; // 82
    DistoData OutputLimiter{kCurvePoints}; // 83
    DistoData FuzzyFilterDrive{kCurvePoints}; // 84

private:
    // Fits KxRandom to the RandomSource interface. Each provider has its own instance, so its
    // state is not advanced by draws made elsewhere.
    class OwnRandom : public RandomSource {
    public:
        void seed(unsigned value) override { mGenerator.seed(value); }
        int next() override { return mGenerator.next(); }

    private:
        KxRandom mGenerator;
    };

    // One value in [-1, 1].
    double draw();

    // Present even when a source is passed in from outside. It is declared after the curves but is
    // still constructed before the constructor's body runs, so curves can be built there.
    OwnRandom mOwnRandom;
    // A reference cannot be bound again, so the source is chosen once, at construction.
    RandomSource& mRandom;
    // The pointers are const as array elements, so a slot keeps its curve for the provider's whole
    // life, while the curve's points stay writable.
    const std::array<DistoData*, kCurveCount> mSlots;
};

} // namespace Kraxwerke
