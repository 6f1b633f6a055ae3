// The envelope copy arrows pressed in the editor: the time settings of one
// ADSR envelope become the other's, and the target unit shows them.

#include "EnvVoiceFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace envvoice;

namespace {

// The two arrays differ at every index, so a setting left uncopied fails its comparison. Index k
// belongs to the attack tag plus k: index 2 is the sustain (tag 66 + 2 = 68 for the volume) and
// index 4 the duration.
constexpr std::array<double, 5> kVolume = {0.3, 0.5, 0.2, 0.1, 0.6};
constexpr std::array<double, 5> kFilter = {0.1, 0.4, 0.0, 0.01, 0.2};
constexpr int kVolumeAttack = Tags::kEnvAttack;
constexpr int kFilterAttack = Tags::kFilterAttack;

class ArrowAction : public EnvVoiceSuite {
protected:
  // The base SetUp comes first because restart() and plug() work on the suite's plug-in. Values go
  // in after the restart, which would otherwise replace them.
  void SetUp() override {
    EnvVoiceSuite::SetUp();
    restart();
    for (int k = 0; k < 5; ++k) {
      plug().SetParameterFromGUI(kVolumeAttack + k,
                                 kVolume[static_cast<std::size_t>(k)]);
      plug().SetParameterFromGUI(kFilterAttack + k,
                                 kFilter[static_cast<std::size_t>(k)]);
    }
    // Velocity and amount differ too, so a copy of them would show.
    plug().SetParameterFromGUI(Tags::kEnvVelocity, 0.7);
    plug().SetParameterFromGUI(Tags::kFilterEnvVelocity, 0.3);
    g().RenderAll();
  }
  void TearDown() override { restart(); }

  static double value(int tag) { return plug().GetParam(tag)->Value(); }
  // The unit's knob bound to the tag.
  static IControl *knob(Unit which, int tag) {
    // Captions can carry the same tag as a knob, so the class is tested as well as the parameter.
    // The result is null when the unit has no knob for the tag.
    for (int idx : unit(which))
      if (describeControls(g(), {idx}).front().cls == kKnob &&
          g().GetControl(idx)->ParamIdx() == tag)
        return g().GetControl(idx);
    return nullptr;
  }
};

TEST_F(ArrowAction, UpperArrowCopiesTheVolumeEnvelopeToTheFilterEnvelope) {
  // Taken after SetUp has set its values, so the later difference holds only what the arrow did.
  const ParamValues before = paramValues(plug());
  clickControl(g(), *control(Unit::VolumeEnv, 26));
  g().RenderAll();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(value(kFilterAttack + k), kVolume[static_cast<std::size_t>(k)]);
    EXPECT_EQ(knob(Unit::FilterEnv, kFilterAttack + k)->GetValue(),
              kVolume[static_cast<std::size_t>(k)]);
  }
  // The copied sustain of 0.2 reads as 20.0% and the duration of 0.6 as 3.000s; in the reverse
  // test 0.2 reads as 1.000s, the same five seconds per unit.
  EXPECT_EQ(controlText(*control(Unit::FilterEnv, 7)), "20.0%");
  EXPECT_EQ(controlText(*control(Unit::FilterEnv, 8)), "3.000s");
  // Only the filter's five time settings changed.
  EXPECT_EQ(changedParams(before, paramValues(plug())),
            (std::vector<int>{73, 74, 75, 76, 77}));
}

TEST_F(ArrowAction, LowerArrowCopiesTheFilterEnvelopeToTheVolumeEnvelope) {
  const ParamValues before = paramValues(plug());
  clickControl(g(), *control(Unit::VolumeEnv, 27));
  g().RenderAll();
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(value(kVolumeAttack + k), kFilter[static_cast<std::size_t>(k)])
        << k;
    EXPECT_EQ(knob(Unit::VolumeEnv, kVolumeAttack + k)->GetValue(),
              kFilter[static_cast<std::size_t>(k)])
        << k;
  }
  EXPECT_EQ(controlText(*control(Unit::VolumeEnv, 7)), "0.0%");
  EXPECT_EQ(controlText(*control(Unit::VolumeEnv, 8)), "1.000s");
  EXPECT_EQ(changedParams(before, paramValues(plug())),
            (std::vector<int>{66, 67, 68, 69, 70}));
}

// Records the parameter changes that reach the object.
class RecordingPlug : public ZorbVexor {
public:
  // While the base is being constructed, virtual calls do not reach this class, so changes made
  // there are not recorded.
  RecordingPlug()
      : ZorbVexor(IPlugInstanceInfo{.mBundleID = ZorbVexor::kBundleID,
                                    .mHeadless = false}) {}
  // The index is stored before the call is passed on, so changes set off by the base handler would
  // be listed after their cause.
  void OnParamChange(int paramIdx) override {
    changes.push_back(paramIdx);
    ZorbVexor::OnParamChange(paramIdx);
  }
  std::vector<int> changes;
};

TEST_F(ArrowAction, EachSettingIsOneParameterChangeInOrder) {
  RecordingPlug recording;
  ASSERT_NE(Access::graphics(recording), nullptr);
  recording.RestorePreset(0);
  recording.SetParameterFromGUI(kVolumeAttack, 0.3);
  // Drops what the preset and the preparing change recorded, leaving the list to the arrow alone.
  recording.changes.clear();
  recording.onArrowAction(kKxArrowVolumeToFilter);
  // Comparing the whole list also catches a repeated or reordered notification, which a comparison
  // of values before and after cannot.
  EXPECT_EQ(recording.changes, (std::vector<int>{73, 74, 75, 76, 77}));
  EXPECT_EQ(recording.GetParam(kFilterAttack)->Value(), 0.3);
}

} // namespace
