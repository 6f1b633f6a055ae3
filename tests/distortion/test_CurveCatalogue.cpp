/*
 * Pins down the 85 distortion curves of 512 points that the data provider computes. Tests that
 * just read the curves go through the shared provider, while those that rebuild, count or export
 * make one of their own. Telling points and peaks are checked one by one, and a table of sums
 * locks every slot against drift. Some curves contain noise, so a counting source placed under the
 * provider shows which builders draw random numbers and how many.
 */
#include "DistortionDataProvider.h"
#include "DistortionFixture.h"
#include "Snapshots.h"
#include "TempDir.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using Kraxwerke::DistoData;
using Kraxwerke::DistortionDataProvider;
using Kraxwerke::KxRandom;

namespace {

// Passes a real sequence through and counts what is asked of it.
class CountingSource : public DistortionDataProvider::RandomSource {
public:
    // Seeds the wrapped generator as well, so the provider builds from real, repeatable numbers
    // while the calls are counted.
    void seed(unsigned value) override
    {
        ++seeds;
        lastSeed = value;
        mGenerator.seed(value);
    }
    int next() override
    {
        ++draws;
        return mGenerator.next();
    }

    int seeds = 0;
    unsigned lastSeed = 0;
    // Runs on over the life of the source; the test takes differences to learn what one builder
    // drew.
    long draws = 0;

private:
    KxRandom mGenerator;
};

// Largest absolute value, so a negative extreme counts too; 0 for an empty curve. A NaN would pass
// unseen, because std::max keeps m when the comparison fails; the finite check over all slots
// covers that.
double peak(const DistoData& c)
{
    double m = 0.0;
    for (int k = 0; k < c.length; ++k)
        m = std::max(m, std::fabs(c.data[k]));
    return m;
}

// Compares bytes, so even 0.0 and -0.0 differ. The length goes first: it keeps memcmp inside both
// arrays.
bool sameBits(const DistoData& a, const DistoData& b)
{
    return a.length == b.length && std::memcmp(a.data.get(), b.data.get(), sizeof(double) * a.length) == 0;
}

} // namespace

// Slot numbers follow the order of the members, which is not quite the order of their names:
// CustomCurve27 sits between 04 and 05. For 04 the slot is the number plus 53, which is 57; for 05
// and 26 it is the number plus 54, giving 59 and 80. The tables further down address curves by
// slot, so a shift here would make them test the wrong curve.
TEST(CurveCatalogue, SlotsFollowTheMembers)
{
    const DistortionDataProvider& p = sharedProvider();
    EXPECT_EQ(&p.slot(0), &p.Linear);
    EXPECT_EQ(&p.slot(9), &p.FuzzDrive1);
    EXPECT_EQ(&p.slot(53), &p.Stairway2Hell);
    EXPECT_EQ(&p.slot(57), &p.CustomCurve04);
    EXPECT_EQ(&p.slot(58), &p.CustomCurve27);
    EXPECT_EQ(&p.slot(59), &p.CustomCurve05);
    EXPECT_EQ(&p.slot(80), &p.CustomCurve26);
    EXPECT_EQ(&p.slot(84), &p.FuzzyFilterDrive);
}

TEST(CurveCatalogue, EverySlotIsFiniteAndWithinRange)
{
    for (int s = 0; s < DistortionDataProvider::kCurveCount; ++s) {
        const DistoData& c = sharedProvider().slot(s);
        ASSERT_EQ(c.length, 512) << s;
        for (int k = 0; k < 512; ++k) {
            // NaN and infinity would fail the range check too; this line names the cause.
            ASSERT_TRUE(std::isfinite(c.data[k])) << s << ":" << k;
            ASSERT_LE(std::fabs(c.data[k]), 1.0) << s << ":" << k;
        }
    }
}

// Checks chosen points where a curve bends, clips or ends. Point k stands for the input 2k/511 -
// 1, so with 512 points zero falls between 255 (-1/511) and 256 (1/511). The checks get a raw
// pointer without a length, so an index must stay below 512.
TEST(CurveCatalogue, TellingPoints)
{
    struct Case {
        std::string name;
        int slot;
        std::function<void(const double* c)> check;
    };
    // Both ends are included. Several case lambdas hold this one by reference, so it must outlive
    // the table.
    auto allEqual = [](const double* c, int from, int to, double v) {
        for (int k = from; k <= to; ++k)
            EXPECT_EQ(c[k], v) << k;
    };
    // Flat runs begin at the first point past a threshold. For Limiter, 384 is the input 257/511 =
    // 0.503 and sits at 0.5, while 383 is 255/511 = 0.499 and must still be below.
    const std::vector<Case> cases = {
        {"Linear", 0,
         [](const double* c) {
             EXPECT_EQ(c[0], -1.0);
             EXPECT_EQ(c[511], 1.0);
             EXPECT_NEAR(c[255], -1.0 / 511, 1e-16);
             EXPECT_NEAR(c[256], 1.0 / 511, 1e-16);
             for (int k = 0; k < 512; ++k)
                 EXPECT_NE(c[k], 0.0) << k;
         }},
        {"FullClip", 8,
         [&](const double* c) {
             // Four points, inputs -3/511 to 3/511, stay at zero; the other 508 are fully clipped.
             allEqual(c, 0, 253, -1.0);
             allEqual(c, 254, 257, 0.0);
             allEqual(c, 258, 511, 1.0);
         }},
        {"FuzzDrive1", 9,
         [](const double* c) {
             // The pair around zero is exactly 0, unlike in Linear; the positive side first moves
             // at 257.
             EXPECT_EQ(c[255], 0.0);
             EXPECT_EQ(c[256], 0.0);
             EXPECT_NEAR(c[257], 0.07347, 5e-6);
             EXPECT_EQ(c[511], 1.0);
         }},
        {"Limiter", 3, [&](const double* c) { allEqual(c, 384, 511, 0.5); EXPECT_LT(c[383], 0.5); }},
        {"SoftLimiter", 4,
         [&](const double* c) {
             // Input 307/511 = 0.601 starts the flat part; the last assertion shows the curve
             // still rising shortly before it.
             EXPECT_NEAR(c[409], 0.524199, 1e-6);
             allEqual(c, 409, 511, c[409]);
             // Point 408 is the last inside the knee.
             EXPECT_LT(c[407], c[408]);
         }},
        {"OutputLimiter", 83,
         [&](const double* c) {
             // Input 505/511 = 0.988; from here on the output holds at about 0.98.
             EXPECT_NEAR(c[508], 0.980415, 1e-6);
             allEqual(c, 508, 511, c[508]);
             EXPECT_LT(c[506], c[507]);
         }},
        {"Tube", 17,
         [](const double* c) {
             // The output is lower at the end than at 384: more input gives less output there.
             EXPECT_NEAR(c[383], 0.96810, 5e-6);
             EXPECT_EQ(c[384], 0.97);
             EXPECT_NEAR(c[511], 0.72939, 5e-6);
         }},
        {"UnitCompressor", 81,
         [](const double* c) {
             EXPECT_EQ(c[256], 0.0);
             // This is 256/511, counted from a zero at point 256, whereas Linear already has 1/511
             // at that point and its spacing gives 257/511 here.
             EXPECT_EQ(c[384], 0.5009784735812133);
             EXPECT_NEAR(c[511], 0.69980, 5e-6);
         }},
        {"ClassicSaturation", 6, [&](const double* c) { allEqual(c, 400, 511, 1.0); EXPECT_LT(c[399], 1.0); }},
        {"OutputSaturation", 82, [&](const double* c) { allEqual(c, 425, 511, 1.0); EXPECT_LT(c[424], 1.0); }},
        {"Stairway2Hell", 53,
         [](const double* c) {
             // No sample reaches full scale, and the two ends differ: -0.833 against 0.75.
             for (int k = 0; k < 512; ++k)
                 EXPECT_NE(std::fabs(c[k]), 1.0) << k;
             EXPECT_NEAR(c[0], -0.83333, 5e-6);
             EXPECT_EQ(c[511], 0.75);
         }},
    };
    for (const Case& c : cases) {
        // The checks report indices and values but no curve name, so the trace tells which curve
        // failed.
        SCOPED_TRACE(c.name);
        c.check(sharedProvider().slot(c.slot).data.get());
    }
}

TEST(CurveCatalogue, NormalisedCurvesPeakAtExactlyOne)
{
    const DistortionDataProvider& p = sharedProvider();
    // Exact equality: a peak one rounding step short of 1 fails.
    for (const DistoData* c : {&p.ViciousViper, &p.AssKicking, &p.TigersBlood, &p.SigmoidDrive1, &p.SigmoidDrive2,
                               &p.SigmoidDrive3, &p.SigmoidDrive4, &p.Kraxwerke1, &p.Kraxwerke2, &p.Kraxwerke3,
                               &p.Kraxwerke4, &p.HardcoreFuzz3, &p.FuzzyFilterDrive})
        EXPECT_EQ(peak(*c), 1.0) << (c - &p.Linear);
    // Kept apart because its peak lies below full scale, at about 0.94.
    EXPECT_NEAR(peak(p.HardcoreFuzz4), 0.9414, 5e-5);
}

// Counts the random draws per builder. The noise comes from one sequence, so an additional draw in
// an early builder would change the noise of those that run after it. The three that draw take 704
// + 384 + 512 = 1600 numbers, the count expected after construction.
TEST(CurveCatalogue, DrawsComeOnlyFromTheNoiseCurves)
{
    CountingSource source;
    // The constructor builds the catalogue from this source and later init calls go on drawing
    // from it, so the source must outlive the provider.
    DistortionDataProvider p(source);
    EXPECT_EQ(source.seeds, 1);
    EXPECT_EQ(source.lastSeed, 1600u);
    EXPECT_EQ(source.draws, 1600);

    using Init = void (DistortionDataProvider::*)();
    struct Case {
        const char* name;
        Init init;
        long draws;
    };
    // Each builder stands with the draws it makes when run alone; without a row here, a new one
    // would be noticed by the total above at best.
    const Case cases[] = {
        {"initLinear", &DistortionDataProvider::initLinear, 0},
        {"initCompressor", &DistortionDataProvider::initCompressor, 0},
        {"initSoftKneeCompressor", &DistortionDataProvider::initSoftKneeCompressor, 0},
        {"initLimiter", &DistortionDataProvider::initLimiter, 0},
        {"initSoftLimiter", &DistortionDataProvider::initSoftLimiter, 0},
        {"initWarmSaturation", &DistortionDataProvider::initWarmSaturation, 0},
        {"initClassicSaturation", &DistortionDataProvider::initClassicSaturation, 0},
        {"initHardOverload", &DistortionDataProvider::initHardOverload, 0},
        {"initFullClip", &DistortionDataProvider::initFullClip, 0},
        {"initFuzzDrive1", &DistortionDataProvider::initFuzzDrive1, 0},
        {"initFuzzDrive2", &DistortionDataProvider::initFuzzDrive2, 0},
        {"initFuzzDrive3", &DistortionDataProvider::initFuzzDrive3, 0},
        {"initFuzzDrive4", &DistortionDataProvider::initFuzzDrive4, 0},
        {"initTarvelDrive", &DistortionDataProvider::initTarvelDrive, 0},
        {"initTyphoonFuzz", &DistortionDataProvider::initTyphoonFuzz, 0},
        {"initRAVLOKDrive", &DistortionDataProvider::initRAVLOKDrive, 0},
        {"initTube", &DistortionDataProvider::initTube, 0},
        {"initSoftTube", &DistortionDataProvider::initSoftTube, 0},
        {"initSigmoidDrive", &DistortionDataProvider::initSigmoidDrive, 0},
        {"initGrimmtockDrive", &DistortionDataProvider::initGrimmtockDrive, 704},
        {"initBiggies", &DistortionDataProvider::initBiggies, 384},
        {"initViciousViper", &DistortionDataProvider::initViciousViper, 0},
        {"initAssKicking", &DistortionDataProvider::initAssKicking, 0},
        {"initTigersBlood", &DistortionDataProvider::initTigersBlood, 0},
        {"initMadCat", &DistortionDataProvider::initMadCat, 0},
        {"initElDiablo", &DistortionDataProvider::initElDiablo, 512},
        {"initTransistor", &DistortionDataProvider::initTransistor, 0},
        {"initToxicDrive", &DistortionDataProvider::initToxicDrive, 0},
        {"initInvertDrive", &DistortionDataProvider::initInvertDrive, 0},
        {"initAngryZombie", &DistortionDataProvider::initAngryZombie, 0},
        {"initFuriousMonster", &DistortionDataProvider::initFuriousMonster, 0},
        {"initKraxwerke", &DistortionDataProvider::initKraxwerke, 0},
        {"initHardcoreFuzz", &DistortionDataProvider::initHardcoreFuzz, 0},
        {"initIndustrial", &DistortionDataProvider::initIndustrial, 0},
        {"initNeoFuzz", &DistortionDataProvider::initNeoFuzz, 0},
        {"initStairway2Hell", &DistortionDataProvider::initStairway2Hell, 0},
        {"initCustomDistortions", &DistortionDataProvider::initCustomDistortions, 0},
        {"initUnitCompressor", &DistortionDataProvider::initUnitCompressor, 0},
        {"initOutputSaturation", &DistortionDataProvider::initOutputSaturation, 0},
        {"initOutputLimiter", &DistortionDataProvider::initOutputLimiter, 0},
        {"initFuzzyFilterDrive", &DistortionDataProvider::initFuzzyFilterDrive, 0},
    };
    for (const Case& c : cases) {
        const long before = source.draws;
        (p.*c.init)();
        EXPECT_EQ(source.draws - before, c.draws) << c.name;
    }
    // Builders run singly go on in the sequence; the seed is not set again.
    EXPECT_EQ(source.seeds, 1);
}

TEST(CurveCatalogue, BuildsAreReproducible)
{
    DistortionDataProvider a;
    // A generator run between the two builds would shift the second one if generators shared
    // hidden state.
    KxRandom other(77);
    for (int i = 0; i < 1000; ++i)
        other.next();
    DistortionDataProvider b;
    for (int s = 0; s < DistortionDataProvider::kCurveCount; ++s)
        EXPECT_TRUE(sameBits(a.slot(s), b.slot(s))) << s;

    // Building again in place must start the sequence over, otherwise the noise curves would
    // differ from those of a.
    b.init();
    for (int s = 0; s < DistortionDataProvider::kCurveCount; ++s)
        EXPECT_TRUE(sameBits(a.slot(s), b.slot(s))) << s;
}

// A regression lock on every slot; `snapshots curves` prints these rows.
TEST(CurveCatalogue, SnapshotSums)
{
    // Rows are filled by position, so the field order must match the columns below. Sum and
    // squares do not depend on where a sample lies; the weighted column does, and so catches
    // samples that trade places.
    struct Row {
        int slot;
        double sum, squares, weighted;
    };
    // Worked example, FullClip in row 8: 254 samples of -1 and 254 of 1 give sum 0 and squares
    // 508. Weighting each by k/511 gives 254 * 258 / 511 = 128.2427.
    const Row snapshot[] = {
        {0, -4.0634162701280729e-14, 171.33463796477486, 85.667318982387442},
        {1, -3.9968028886505635e-15, 123.8115855867585, 72.230982571298355},
        {2, -1.0658141036401503e-14, 141.60281120891796, 77.570125978965422},
        {3, 0, 85.416584648496254, 58.80222578804463},
        {4, 1.9984014443252818e-15, 90.536697626474137, 60.814000160874947},
        {5, 2.0983215165415459e-14, 256.5, 104.05057584094602},
        {6, 1.4210854715202004e-14, 338.78158601777807, 117.19602335867614},
        {7, -5.9952043329758453e-15, 469.95400950377194, 126.59175558089588},
        {8, 0, 508, 128.24266144814078},
        {9, 1.7763568394002505e-15, 360.80333463595645, 116.73157275114139},
        {10, -0.16660749909081551, 299.89860503316362, 103.69584244117803},
        {11, -0.16660749909081551, 263.88543001406458, 99.731793489747076},
        {12, -0.16660749909077288, 253.49146481180651, 95.161930476048497},
        {13, -0.16637958944193065, 215.48694742457377, 94.005408900489272},
        {14, -0.031654542846399236, 205.99531209476118, 83.389329647031005},
        {15, -0.16488179233238998, 173.17024026714782, 77.904565179972522},
        {16, 0.30615677445779643, 166.39438307119477, 78.41875500526055},
        {17, 3.3639757646142243e-14, 266.68618820768984, 101.20886939866949},
        {18, -6.8833827526759706e-15, 375.40179620052703, 118.62838717292115},
        {19, -0.17701536390989425, 170.33281263864447, 73.754457334453832},
        {20, -0.088572220612061492, 192.73129746607435, 79.412508811806788},
        {21, 1.379926996527254, 175.36586744561879, 75.960814162897734},
        {22, -0.038370598613566675, 146.36965257726621, 54.330130970466804},
        {23, 111.60000454723318, 154.3232528883492, 120.7210379483719},
        {24, -60.415715450394814, 97.560914344692193, 20.295745291563001},
        {25, -51.331989862645635, 219.83329836509094, 65.315961427637887},
        {26, 0.074958923831472596, 42.754015337100689, 25.345812680576994},
        {27, -0.10509260740246573, 240.7991738428334, 49.42155774405758},
        {28, -0.16443022561523901, 271.93045801771223, 83.838899623078902},
        {29, -1.3322676295501878e-15, 186.2478829354971, 85.675782491641797},
        {30, 42.66666666666665, 188.99317600312131, 103.34739833257382},
        {31, 34.90611876719322, 315.60683074770333, 112.21017338666243},
        {32, 8.8204874866019924, 273.58093660960418, 89.27430383808634},
        {33, 29.194541233879377, 299.49809485112297, 97.798512377825901},
        {34, 4.5519144009631418e-15, 208.9065885510293, 33.80232531290158},
        {35, -1.3498233710015345e-14, 63.875000000000014, 40.663575631119244},
        {36, -1.6475790322973902e-14, 52.655633183674802, 24.276798442453956},
        {37, -2.3641279198927058e-15, 35.768079304375888, 16.750170317376963},
        {38, 2.1427304375265521e-14, 171.00130718954262, 42.666666666666679},
        {39, 3.219646771412954e-15, 148.2652490865398, 75.750999004798189},
        {40, 6.2172489379008766e-15, 178.07924243163649, 71.773558731591876},
        {41, 1.3100631690576847e-14, 219.12299295160281, 85.262744293857452},
        {42, 1.8873791418627661e-15, 213.13535275337833, 80.156764769313682},
        {43, -7.5495165674510645e-15, 118.6696814291645, 62.866691595836144},
        {44, -9.1038288019262836e-15, 92.294426981592409, 55.028323004295601},
        {45, -13.225905850655934, 299.47151071651416, 104.43705593213336},
        {46, -4.2451896188352727, 321.73680189193095, 112.12352011158374},
        {47, -12.146643342240534, 131.79262959416124, 48.736385191867171},
        {48, -0.061642343534536681, 148.74543916221165, 66.405708292428358},
        {49, -8.4529186304427242, 167.75921095951435, 74.621464664872846},
        {50, -41.01137249888388, 247.50664849030687, 73.431042373214581},
        {51, -33.347923189674951, 231.31299814059824, 71.370096344532612},
        {52, -4.1855408028368402e-14, 213.78791973120215, 74.429989922451739},
        {53, -0.16666666666666075, 237.30877371711858, 99.677781793702593},
        {54, 26.149876938863354, 111.90132521143941, 51.020770288066636},
        {55, 6.8276496143370409, 87.328584193533331, 8.6426841568915549},
        {56, 27.153399868952615, 170.97295863925575, 96.778258770317919},
        {57, -8.6125191751921673, 79.820250735363999, -7.5469577721560652},
        {58, -65.364236261760581, 100.70622345014944, 23.181946776945896},
        {59, 13.848818378846369, 206.66598214343114, 100.49956619646997},
        {60, 0.59108329347617372, 279.22145629185724, 104.64144074940164},
        {61, -0.54340973665768888, 68.371312903995928, 6.6647124428386135},
        {62, 12.718183186636843, 46.621806002522334, 12.091605529250685},
        {63, -18.224638083486862, 75.534317082231311, 18.420916811952399},
        {64, 26.73042055794453, 96.086755864124925, 21.603077757760968},
        {65, -54.617373461324206, 86.343719512211905, -21.956062296073764},
        {66, 5.4952895775664823, 84.303045457797708, 2.8081586128431417},
        {67, 8.9766518979146586, 71.266612476756976, 2.6375282610365636},
        {68, 21.10958369722313, 76.985404533385193, 22.687887080119754},
        {69, -107.27859738532538, 97.990704522476364, -37.275674244249707},
        {70, -7.8643883544271258, 81.747622532719731, -2.8460245194190685},
        {71, -31.994551489955278, 65.029883186011034, -31.914839593949651},
        {72, 4.9437466999959963, 48.575672782384189, 0.91184902213681007},
        {73, 19.624464391247955, 48.179612528742844, 3.7892321060192113},
        {74, 10.589821397981671, 90.212775961280954, 12.576180592057609},
        {75, -3.9214967889499652, 57.532064900730433, 7.5480944049337806},
        {76, 42.446775770389465, 93.310279954817432, 18.271828673586811},
        {77, 18.279675084029503, 95.477024521904042, 13.711097751666651},
        {78, 88.307648996607426, 286.53746365545572, 137.9975008831571},
        {79, 8.1332171637643214, 102.95020666418047, 11.540727767526576},
        {80, 73.846853863445546, 121.30402584561477, 69.937709536823249},
        {81, 4.5519144009631418e-15, 114.30348382550623, 69.466694750709451},
        {82, -1.4210854715202004e-14, 305.74784956434604, 112.6021980560878},
        {83, 2.886579864025407e-15, 171.09680714824557, 85.607438225440362},
        {84, 5.440092820663267e-15, 162.77116214596185, 53.58247502207233},
    };
    // A curve added to the provider needs a row here, or the test stops.
    ASSERT_EQ(std::size(snapshot), static_cast<size_t>(DistortionDataProvider::kCurveCount));
    for (const Row& row : snapshot) {
        const DistoData& c = sharedProvider().slot(row.slot);
        ASSERT_EQ(c.length, 512) << row.slot;
        const SnapshotSums s = snapshotSums(c.data.get(), c.length);
        // The tolerance is absolute because many sums are zero but for rounding, such as -4e-14
        // for Linear, where a relative one would be meaningless.
        EXPECT_NEAR(s.sum, row.sum, 1e-9) << row.slot;
        EXPECT_NEAR(s.squares, row.squares, 1e-9) << row.slot;
        EXPECT_NEAR(s.weighted, row.weighted, 1e-9) << row.slot;
    }
}

TEST(CurveCatalogue, ExportToWaveWritesTheCurveAsFloatFrames)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    DistortionDataProvider p;
    const std::string path = dir.file("tube.wav");
    ASSERT_TRUE(p.exportToWAVE(p.Tube, path));

    Kraxwerke::WaveFile back(path);
    ASSERT_TRUE(back.loadData());
    EXPECT_EQ(back.getBitDepth(), Kraxwerke::kKxWave32Bit);
    // Format tag 3 is IEEE float in the WAVE format.
    EXPECT_EQ(back.getFormatTag(), 3);
    EXPECT_EQ(back.getSampleRate(), 44100.0);
    ASSERT_EQ(back.getSamples().size(), 512u);
    // The file keeps 32-bit floats, so the expected value is rounded the same way: 0.97 at point
    // 384 comes back as about 0.97000003.
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ(back.getSamples()[k].left, static_cast<double>(static_cast<float>(p.Tube.data[k]))) << k;

    // Neither a missing folder nor a folder as the file can be written.
    EXPECT_FALSE(p.exportToWAVE(p.Tube, dir.file("missing/tube.wav")));
    EXPECT_FALSE(p.exportToWAVE(p.Tube, dir.path()));
    // A failed export must not leave a newly made folder behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}
