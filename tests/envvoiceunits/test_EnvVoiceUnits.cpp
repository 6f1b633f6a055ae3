// The envelope units and the voice units of the synthesis tab, through the
// plug-in with its editor on the headless platform: definitions, places,
// texts, curves, interactions, tooltips and labels.

#include "EnvVoiceFixture.h"

#include "ADSR.h"
#include "PitchEnvelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace envvoice;

namespace {

// Two fixture types over one base let both suites use the same test names, such as KeptPointers
// and ControlsFollowTheTables.
class EnvelopeUnits : public EnvVoiceSuite {};
class VoiceUnits : public EnvVoiceSuite {};

constexpr Unit kEnvelopeUnits[] = {Unit::PitchEnv, Unit::VolumeEnv,
                                   Unit::FilterEnv};
// The order matters: UnitsLieInBuildOrder walks this array and expects each unit to start right
// after the one before it.
constexpr Unit kVoiceUnits[] = {Unit::Unison,    Unit::Fm,     Unit::RingMod,
                                Unit::Transpose, Unit::SubOsc, Unit::PitchBend};

// --- Definitions.

TEST_F(EnvelopeUnits, TheEditorSeesExactlyTheDefinitionTable) {
  // One instance is built without graphics and one with, and the two assertions below prove that
  // they really differ in this. Without them the comparison could pass on two equal set-ups and
  // say nothing about the editor.
  const std::unique_ptr<ZorbVexor> headless = Access::make();
  const std::unique_ptr<ZorbVexor> withEditor = makeEditorPlug();
  ASSERT_EQ(Access::graphics(*headless), nullptr);
  ASSERT_NE(Access::graphics(*withEditor), nullptr);
  // Both counts are asserted before the loop, which takes indices 0 to 156 from each instance.
  ASSERT_EQ(headless->NParams(), 157);
  ASSERT_EQ(withEditor->NParams(), 157);
  for (int i = 0; i < 157; ++i) {
    SCOPED_TRACE(i);
    const IParam &a = *headless->GetParam(i);
    const IParam &b = *withEditor->GetParam(i);
    EXPECT_STREQ(a.GetNameForHost(), b.GetNameForHost());
    EXPECT_STREQ(a.GetLabelForHost(), b.GetLabelForHost());
    EXPECT_STREQ(a.GetParamGroupForHost(), b.GetParamGroupForHost());
    // The numbers are compared exactly, without a tolerance, since both instances must hold the
    // very same definitions.
    EXPECT_EQ(a.GetMin(), b.GetMin());
    EXPECT_EQ(a.GetMax(), b.GetMax());
    EXPECT_EQ(a.GetStep(), b.GetStep());
    EXPECT_EQ(a.GetShape(), b.GetShape());
    EXPECT_EQ(a.GetDefault(), b.GetDefault());
    EXPECT_EQ(a.Value(), b.Value());
  }
}

struct Spot {
  int tag;
  const char *name; // null: not checked
  const char *label;
  const char *group;
  double step;         // 0: not checked
  double defaultValue; // negative: not checked
};

TEST_F(VoiceUnits, SpotDefinitions) {
  const Spot spots[] = {
      {68, "Volume Envelope Sustain", "%", "Volume ADSR", 0.001, 0.0},
      {70, "Volume Envelope Duration", "s", "Volume ADSR", 0.001, 0.2},
      {82, "ADSR Envelope Shape", "", "Volume ADSR", 0.001, 0.5},
      {81, "Filter Envelope To Dyn. Shaper", "", "Filter ADSR", 0.001, 0.0},
      {91, "Pitch Envelope On/Off", "", "Pitch Envelope", 1.0, 1.0},
      {97, "Unison Detune", "", "Unison", 0.001, 0.125},
      {98, "RM2", "", "FM Modulation", 0.001, 0.0},
      {99, "FM 1.00 carrier amount", "", "FM Modulation", 0.001, 0.0},
      {87, "Sub-Osc Click", "", "Sub-Oscillator", 0.001, 0.05},
      {90, "Pitch-Bend Range", "", "Pitch Bend", 1.0 / 7.0, 1.0 / 6.0},
  };
  for (const Spot &s : spots) {
    SCOPED_TRACE(s.tag);
    const IParam &p = *plug().GetParam(s.tag);
    EXPECT_STREQ(p.GetNameForHost(), s.name);
    EXPECT_STREQ(p.GetLabelForHost(), s.label);
    EXPECT_STREQ(p.GetParamGroupForHost(), s.group);
    // The small tolerance allows for rounding in fractions such as 1/7 and 1/6, which have no
    // exact double.
    EXPECT_NEAR(p.GetStep(), s.step, 1e-15);
    EXPECT_NEAR(p.GetDefault(), s.defaultValue, 1e-15);
  }
  EXPECT_EQ(plug().GetParam(83)->GetMax(), 1.259);
}

TEST_F(VoiceUnits, EveryTagHasAControlBut80And81And89) {
  // A set, because a knob and its caption may share a tag: the count below is then 1 however many
  // controls show the parameter. Negative indices mean no parameter and are left out.
  std::set<int> bound;
  for (const Found &f : allControls())
    if (g().GetControl(f.index)->ParamIdx() >= 0)
      bound.insert(g().GetControl(f.index)->ParamIdx());
  for (int tag = 66; tag <= 99; ++tag) {
    const bool unbound = tag == 80 || tag == 81 || tag == 89;
    EXPECT_EQ(bound.count(tag), unbound ? 0u : 1u) << tag;
  }
  // Nothing else in the whole editor either.
  for (const ControlInfo &d : describeControls(g()))
    EXPECT_TRUE(d.param != 80 && d.param != 81 && d.param != 89) << d.index;
}

// --- Layout.

// The value texts that every parameter change rewrites: after a program they
// show its values, so the builders' own texts are checked before any.
std::set<const IControl *> keptCaptions(ZorbVexor &plug) {
  // The captions are held by address, so the result is only good for the plug-in it was taken
  // from. checkUnits() leaves these controls out of its text comparison and checkBuilderTexts()
  // looks at nothing else, so together they cover the text of every row.
  std::set<const IControl *> kept = {Access::unisonVoicesText(plug),
                                     Access::pitchBendText(plug)};
  for (const auto *texts : {&Access::volumeEnvValueTexts(plug),
                            &Access::filterEnvValueTexts(plug)})
    kept.insert(texts->begin(), texts->end());
  return kept;
}

void checkUnits(ZorbVexor &plug, IGraphics &g, std::span<const Unit> units,
                std::vector<int> (*find)(Unit),
                IRECT (*rectOf)(const Expected &), IBitmap (*imageOf)(int)) {
  // Described once for the whole editor, so that a control's index is also its place in this list;
  // the lookup with at() below depends on that.
  const std::vector<ControlInfo> all = describeControls(g);
  const std::set<const IControl *> kept = keptCaptions(plug);
  for (Unit u : units) {
    const std::vector<const Expected *> rows = rowsOf(u);
    const std::vector<int> indices = find(u);
    SCOPED_TRACE(testing::Message() << "unit " << static_cast<int>(u));
    // The sizes must agree before the loops pair row k with index k. A missing or extra control
    // stops the check here instead of shifting every later comparison.
    ASSERT_EQ(indices.size(), rows.size());
    // The unit's controls must be neighbours in the control list, with nothing from another unit
    // between them.
    for (std::size_t k = 1; k < indices.size(); ++k)
      EXPECT_EQ(indices[k], indices[k - 1] + 1);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "control " << k + 1);
      const Expected &e = *rows[k];
      const ControlInfo &d = all.at(static_cast<std::size_t>(indices[k]));
      const IControl &c = *g.GetControl(indices[k]);
      EXPECT_EQ(d.cls, e.cls);
      EXPECT_EQ(d.param, e.param);
      EXPECT_FALSE(d.hidden);
      EXPECT_EQ(d.rect, rectOf(e));
      // An image number of 0 in the table means that the row names no picture to check. Otherwise
      // the pointer is asserted first, as the comparison dereferences it.
      if (e.image != 0) {
        const IBitmap *picture = controlImage(c);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(sameImage(*picture, imageOf(e.image)))
            << "image " << e.image;
      }
      if (e.style != Style::None) {
        EXPECT_TRUE(sameStyle(c.GetIText(), styleOf(plug, e.style)));
      }
      // Only the text is skipped for these captions; their class, place, picture and style have
      // been checked above like those of any other control.
      if (kept.count(&c) == 0) {
        EXPECT_EQ(controlText(c), e.text);
      }
    }
  }
}

// The kept captions of a freshly built editor show the builders' texts.
void checkBuilderTexts(std::span<const Unit> units,
                       std::vector<int> (*find)(Unit)) {
  // A new editor is needed because the shared one has already loaded a program. The local pointer
  // owns it and has to outlive every control used below.
  const std::unique_ptr<ZorbVexor> fresh = makeEditorPlug();
  IGraphics &g = *Access::graphics(*fresh);
  const std::set<const IControl *> kept = keptCaptions(*fresh);
  int checked = 0;
  for (Unit u : units) {
    const std::vector<const Expected *> rows = rowsOf(u);
    // find() is told only the unit, not which editor to search. Its indices fit the fresh editor
    // because both are built with their controls in the same order.
    const std::vector<int> indices = find(u);
    ASSERT_EQ(indices.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const IControl &c = *g.GetControl(indices[k]);
      if (kept.count(&c) == 0)
        continue;
      ++checked;
      EXPECT_EQ(controlText(c), rows[k]->text)
          << "unit " << static_cast<int>(u) << ", control " << k + 1;
    }
  }
  // Guards against passing without a check, which would happen if none of the given units held a
  // kept caption.
  EXPECT_GT(checked, 0);
}

TEST_F(EnvelopeUnits, ControlsFollowTheTables) {
  // The table texts belong to the restarted state, so whatever an earlier test did to the shared
  // plug-in is undone first.
  restart();
  checkUnits(plug(), g(), kEnvelopeUnits, &unit, &expectedRect, &image);
  checkBuilderTexts(kEnvelopeUnits, &unit);
}

TEST_F(VoiceUnits, ControlsFollowTheTables) {
  restart();
  checkUnits(plug(), g(), kVoiceUnits, &unit, &expectedRect, &image);
  checkBuilderTexts(kVoiceUnits, &unit);
}

TEST_F(EnvelopeUnits, UnitsLieInBuildOrder) {
  // The pitch envelope comes right after the panel, before the oscillators;
  // the volume and filter units follow each other, then the voice units.
  const std::vector<int> &list = Access::plugTabControls(plug());
  EXPECT_EQ(unit(Unit::PitchEnv).front(), list.at(1));
  EXPECT_EQ(unit(Unit::FilterEnv).front(), unit(Unit::VolumeEnv).back() + 1);
  // Carries the last index of the unit just seen. Each voice unit must begin one after it, so a
  // gap or a swap of two units fails at the unit where it occurs.
  int previousEnd = unit(Unit::FilterEnv).back();
  for (Unit u : kVoiceUnits) {
    EXPECT_EQ(unit(u).front(), previousEnd + 1) << static_cast<int>(u);
    previousEnd = unit(u).back();
  }
}

TEST_F(VoiceUnits, RectanglesFollowTheImageSizes) {
  const IBitmap fm = image(3025), ring = image(3002), tune = image(3027),
                field = image(2010), bend = image(3047);
  // Centres a box over a picture whose left edge is x, moving it left by half of the surplus
  // width. For the 90-pixel box at 583 the result is 563, so the box starts 20 pixels before the
  // picture.
  const auto left = [](int x, int box, const IBitmap &b) {
    return x - (box - b.W) / 2;
  };
  EXPECT_EQ(control(Unit::Fm, 0)->GetRECT(),
            IRECT(left(688, 60, fm), 579, left(688, 60, fm) + 60, 595));
  EXPECT_EQ(control(Unit::Fm, 1)->GetRECT(),
            IRECT(left(688, 60, fm), 609 + fm.FrameHeight(),
                  left(688, 60, fm) + 60, 625 + fm.FrameHeight()));
  EXPECT_EQ(control(Unit::RingMod, 0)->GetRECT(),
            IRECT(left(739, 60, ring), 594, left(739, 60, ring) + 60, 609));
  EXPECT_EQ(control(Unit::RingMod, 1)->GetRECT().T, 609 + ring.FrameHeight());
  const int l = left(583, 90, tune);
  // The menu field is centred in the other direction: half the picture's width is added to reach
  // its middle, then half the field's own width is taken off, giving 543.
  EXPECT_EQ(control(Unit::Transpose, 0)->GetRECT().L,
            583 + tune.W / 2 - field.W / 2);
  EXPECT_EQ(control(Unit::Transpose, 0)->GetRECT().T, 676 + tune.FrameHeight());
  EXPECT_EQ(control(Unit::Transpose, 1)->GetRECT(), IRECT(l, 627, l + 90, 643));
  EXPECT_EQ(
      control(Unit::Transpose, 2)->GetRECT(),
      IRECT(l, 644 + tune.FrameHeight(), l + 90, 660 + tune.FrameHeight()));
  EXPECT_EQ(
      control(Unit::Transpose, 4)->GetRECT(),
      IRECT(l, 659 + tune.FrameHeight(), l + 90, 675 + tune.FrameHeight()));
  const int l2 = left(110, 92, bend), lt = left(110, 60, bend);
  EXPECT_EQ(control(Unit::PitchBend, 1)->GetRECT(),
            IRECT(l2, 683, l2 + 92, 699));
  EXPECT_EQ(
      control(Unit::PitchBend, 2)->GetRECT(),
      IRECT(lt, 700 + bend.FrameHeight(), lt + 60, 716 + bend.FrameHeight()));

  // The pictures as delivered give the figures of the layout.
  EXPECT_EQ(bend.FrameHeight(), 35);
  EXPECT_EQ(image(3053).FrameHeight(), 40);
  // The expectations above follow the picture sizes, so a picture of another size would still
  // satisfy them. These fixed figures make such a change show.
  EXPECT_EQ(l, 563);
  EXPECT_EQ(l2, 82);
  EXPECT_EQ(lt, 98);
  EXPECT_EQ(control(Unit::Transpose, 0)->GetRECT().L, 543);
  EXPECT_EQ(control(Unit::Transpose, 0)->GetRECT().T, 726);
}

TEST_F(VoiceUnits, ModulationLabelsAndCaptionsAreCentredOnTheirKnobs) {
  for (Unit u : {Unit::Fm, Unit::RingMod}) {
    const IRECT &knob = control(u, 2)->GetRECT();
    for (std::size_t k : {0u, 1u}) {
      const IRECT &r = control(u, k)->GetRECT();
      // The sums of the edges are twice the centres. Comparing them avoids a halving, which could
      // hide a shift of half a pixel.
      EXPECT_EQ(r.L + r.R, knob.L + knob.R) << static_cast<int>(u) << " " << k;
    }
  }
}

TEST_F(VoiceUnits, SubOscillatorSwitchesLieRightToLeft) {
  // Pairs of place in the unit and tag. Places run against the screen order: place 6 with tag 86
  // lies furthest right at 435, and each next one is 55 pixels further left.
  const std::pair<std::size_t, int> switches[] = {{6, 86}, {7, 85}, {8, 84}};
  const int xs[] = {435, 380, 325};
  for (std::size_t k = 0; k < 3; ++k) {
    const IControl *c = control(Unit::SubOsc, switches[k].first);
    EXPECT_EQ(c->ParamIdx(), switches[k].second);
    EXPECT_EQ(c->GetRECT().L, xs[k]);
    EXPECT_EQ(c->GetRECT().T, 725);
  }
}

TEST_F(EnvelopeUnits, KeptPointers) {
  EXPECT_EQ(Access::pitchEnvDisplay(plug()), control(Unit::PitchEnv, 9));
  EXPECT_EQ(Access::volumeEnvDisplay(plug()), control(Unit::VolumeEnv, 1));
  EXPECT_EQ(Access::filterEnvDisplay(plug()), control(Unit::FilterEnv, 1));
  // The kept texts are the five controls at places 2 to 6, directly after the curve display at
  // place 1, in both units.
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(Access::volumeEnvValueTexts(plug())[k],
              control(Unit::VolumeEnv, 2 + k))
        << k;
    EXPECT_EQ(Access::filterEnvValueTexts(plug())[k],
              control(Unit::FilterEnv, 2 + k))
        << k;
  }
  const struct {
    IKxCurve *curve;
    const double *points;
    int count;
    double scale, offset;
  } curves[] = {
      {Access::pitchEnvDisplay(plug()), Access::pitchCurveGuiData(plug()), 199,
       21.5, 21.5},
      {Access::volumeEnvDisplay(plug()), Access::volumeCurveGuiData(plug()),
       142, 41.0, 41.0},
      {Access::filterEnvDisplay(plug()), Access::filterCurveGuiData(plug()),
       142, 41.0, 41.0},
  };
  for (const auto &c : curves) {
    ASSERT_NE(c.curve, nullptr);
    // The display must point at the plug-in's own array and not at a copy.
    // CurvesDrawOnTheirEdgesAndAtMidHeight depends on it when it writes to those arrays and
    // expects the drawing to follow.
    EXPECT_EQ(c.curve->getPoints(), c.points);
    EXPECT_EQ(c.curve->getPointCount(), c.count);
    EXPECT_EQ(c.curve->getScale(), c.scale);
    EXPECT_EQ(c.curve->getCenterOffset(), c.offset);
  }
}

TEST_F(VoiceUnits, KeptPointers) {
  EXPECT_EQ(Access::unisonVoicesText(plug()), control(Unit::Unison, 1));
  EXPECT_EQ(Access::noteModeMenu(plug()), control(Unit::Transpose, 0));
  EXPECT_EQ(Access::playedNoteText(plug()), control(Unit::Transpose, 4));
  EXPECT_EQ(Access::pitchBendText(plug()), control(Unit::PitchBend, 2));
}

TEST_F(VoiceUnits, MouseReachesEveryControlAtItsCentre) {
  int handling = 0;
  for (const Found &f : allControls()) {
    const IControl *c = g().GetControl(f.index);
    // Controls that take no mouse are passed over, and the total at the end makes sure that none
    // drops out of the check by ceasing to handle it.
    if (!c->HandlesMouse())
      continue;
    ++handling;
    const IRECT &r = c->GetRECT();
    // Asking the editor which control lies under the centre shows that no other mouse-handling
    // control covers this one there.
    EXPECT_EQ(g().GetMouseControlIdx(r.MW(), r.MH()), f.index)
        << f.row->cls << " at " << r.L << ", " << r.T;
  }
  // 27 knobs, 4 switches, 2 arrows, the menu and 14 captions.
  EXPECT_EQ(handling, 48);
}

// --- Values and texts after the start preset.

TEST_F(EnvelopeUnits, ValuesAfterTheStartPreset) {
  restart();
  const std::pair<int, double> knobs[] = {
      {92, 0.2}, {93, 0.25}, {94, 0.75}, {95, 0.0}, {66, 0.0}, {67, 0.4},
      {68, 0.0}, {69, 0.01}, {73, 0.0},  {74, 0.4}, {75, 0.0}, {76, 0.01}};
  for (const auto &[tag, value] : knobs) {
    // Without this flag a tag that has no knob in the tables would pass unnoticed, as the inner
    // loop would compare nothing.
    bool seen = false;
    for (const Found &f : allControls())
      if (f.row->cls == std::string(kKnob) && f.row->param == tag) {
        EXPECT_DOUBLE_EQ(g().GetControl(f.index)->GetValue(), value) << tag;
        seen = true;
      }
    EXPECT_TRUE(seen) << tag;
  }
}

TEST_F(VoiceUnits, SubOscillatorCaptionAndUnisonKnobFrames) {
  restart();
  IControl *caption = control(Unit::SubOsc, 4);
  // Tag 83 reaches up to 1.259, and 20 times the base-10 logarithm of that is about 2.0, which is
  // the text expected at full turn. At 0 the logarithm has no finite value, and the caption shows
  // its own sign for minus infinity.
  plug().SetParameterFromGUI(83, 1.0);
  g().RenderAll();
  EXPECT_EQ(controlText(*caption), "2.0dB");
  plug().SetParameterFromGUI(83, 0.0);
  g().RenderAll();
  EXPECT_EQ(controlText(*caption), "-oodB");

  IControl *voices = control(Unit::Unison, 4);
  // The picture changes at exactly one half: 0.499 still gives frame 1 and 0.5 already gives frame
  // 2. Frames count from 1.
  for (const auto &[value, frame] :
       {std::pair{0.0, 1}, {0.499, 1}, {0.5, 2}, {1.0, 2}}) {
    plug().SetParameterFromGUI(96, value);
    EXPECT_EQ(controlFrame(*voices), frame) << value;
  }
  // The plug-in is shared with other tests, so the changed values are taken back at the end.
  restart();
}

// --- The curves as built.

TEST_F(EnvelopeUnits, CurvesShowTheConstructionState) {
  // A fresh instance, since loading a program changes the envelopes from which the curves are
  // computed.
  const std::unique_ptr<ZorbVexor> fresh = makeEditorPlug();
  const struct {
    const double *built;
    Kraxwerke::ADSR &copy;
  } adsrs[] = {
      {Access::volumeCurveGuiData(*fresh), Access::volumeEnvelopeCopy(*fresh)},
      {Access::filterCurveGuiData(*fresh), Access::filterEnvelopeCopy(*fresh)}};
  for (const auto &a : adsrs) {
    std::array<double, 142> expected{};
    // Computes the curve again from the envelope object into a local array, with the point count
    // of the display, so the stored curve is compared with its source and not with fixed numbers.
    a.copy.getGuiData(expected.data(), 142, 1.0);
    EXPECT_EQ(a.built[0], 0.0);
    EXPECT_EQ(a.built[141], 0.0);
    for (int k = 0; k < 142; ++k) {
      EXPECT_EQ(a.built[k], expected[static_cast<std::size_t>(k)]) << k;
      EXPECT_TRUE(a.built[k] >= 0.0 && a.built[k] <= 1.0) << k;
    }
    // Not a silent curve: the class defaults rise to the peak.
    EXPECT_GT(*std::max_element(a.built, a.built + 142), 0.5);
  }
  std::array<double, 199> pitch{};
  // The pitch envelope fills an array of its 199 points in the same way, which is then compared
  // with the curve stored at construction.
  Access::pitchEnvelope(*fresh).updateGUIData(pitch.data(), 199);
  for (int k = 0; k < 199; ++k)
    EXPECT_EQ(Access::pitchCurveGuiData(*fresh)[k],
              pitch[static_cast<std::size_t>(k)])
        << k;
}

// The rows of a region holding bright (curve) pixels.
std::set<int> brightRows(const lice::Surface &s, int left, int right, int top,
                         int bottom) {
  // The right and bottom limits are exclusive here, while rowLitAcross() includes its right limit.
  // That is why the same 142 columns appear as 88 to 230 in one call and 88 to 229 in the other.
  std::set<int> rows;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const lice::Color p = s.pixel(x, y);
      // All three channels have to be high, so a strongly coloured but not whitish pixel does not
      // count.
      if (p.r > 200 && p.g > 200 && p.b > 200)
        rows.insert(y);
    }
  return rows;
}

bool rowLitAcross(const lice::Surface &s, int y, int left, int right) {
  // One pixel below the threshold is enough to fail, so a true result means a line without gaps
  // over the full width.
  for (int x = left; x <= right; ++x) {
    const lice::Color p = s.pixel(x, y);
    if (!(p.r > 128 && p.g > 128 && p.b > 128))
      return false;
  }
  return true;
}

TEST_F(EnvelopeUnits, CurvesDrawOnTheirEdgesAndAtMidHeight) {
  double *volume = Access::volumeCurveGuiData(plug());
  double *filter = Access::filterCurveGuiData(plug());
  double *pitch = Access::pitchCurveGuiData(plug());
  // The arrays are filled by hand, bypassing the envelopes, which gives flat lines whose rows can
  // be stated exactly. The displays do not learn of this by themselves and have to be marked for
  // redrawing below.
  std::fill(volume, volume + 142, 0.0);
  std::fill(filter, filter + 142, 0.0);
  std::fill(pitch, pitch + 199, 0.0);
  // The argument false does not clear the mark: the control is still set to be redrawn, but sends
  // no parameter value to the plug-in.
  for (IControl *c : {static_cast<IControl *>(Access::volumeEnvDisplay(plug())),
                      static_cast<IControl *>(Access::filterEnvDisplay(plug())),
                      static_cast<IControl *>(Access::pitchEnvDisplay(plug()))})
    c->SetDirty(false);
  g().tick();
  const lice::Surface &s = g().GetSurface();
  // The curve has one point for each column: 88 to 229 is 142 columns, the same as 425 to 566 for
  // the filter.
  EXPECT_TRUE(rowLitAcross(s, 559, 88, 229));
  EXPECT_TRUE(rowLitAcross(s, 559, 425, 566));
  EXPECT_EQ(brightRows(s, 88, 230, 510, 570), std::set<int>{559});
  const std::set<int> pitchRows = brightRows(s, 707, 906, 84, 127);
  ASSERT_FALSE(pitchRows.empty());
  // The pitch display has an offset of 21.5, so its zero line falls between two pixel rows and may
  // light row 104, row 105 or both.
  EXPECT_GE(*pitchRows.begin(), 104);
  EXPECT_LE(*pitchRows.rbegin(), 105);
  // The tick redraws what was marked, and the result must equal a complete drawing of the editor.
  // A difference would mean that a change did not reach the screen.
  EXPECT_TRUE(sameSurface(s, fullRender(g())));

  std::fill(volume, volume + 142, 1.0);
  std::fill(filter, filter + 142, 1.0);
  Access::volumeEnvDisplay(plug())->SetDirty(false);
  Access::filterEnvDisplay(plug())->SetDirty(false);
  g().tick();
  // Going from 0.0 to 1.0 moves the line from row 559 up to row 518, 41 rows, which is the scale
  // of these two displays.
  EXPECT_TRUE(rowLitAcross(s, 518, 88, 229));
  EXPECT_TRUE(rowLitAcross(s, 518, 425, 566));
  EXPECT_FALSE(rowLitAcross(s, 559, 88, 229));
  // Nothing of the old curve is left behind.
  EXPECT_TRUE(sameSurface(s, fullRender(g())));
  restart();
}

// --- Interactions.

// One interaction as a user would have it; the text says which.
std::string interact(IGraphics &g, IControl &c, const Expected &e) {
  const IRECT &r = c.GetRECT();
  const std::string cls = e.cls;
  if (cls == kKnob || cls == kTransposeKnob) {
    // A knob at its maximum cannot go further up, so it is dragged down; otherwise the interaction
    // would change nothing. Screen rows grow downwards, so -12 is a movement upwards.
    const bool atTop = c.GetValue() >= 1.0;
    dragAt(g, r.MW(), r.MH(), 0, atTop ? 12 : -12);
    return atTop ? "drag down" : "drag up";
  }
  if (cls == kSwitch) {
    clickAt(g, r.MW(), r.MH());
    return "click";
  }
  if (cls == kCaption || cls == kKxCaption) {
    // The typed text is handed over together with the control, and checkInteractions() later makes
    // sure that no prepared answer is left unused.
    enterValue(g, c, "0.3");
    return "entry 0.3";
  }
  if (cls == kNoteMenu) {
    // The answer has to be prepared before the click, because the menu opens and asks for it
    // during the click.
    answerMenu(g, {"Chords", "Major Chord"});
    clickAt(g, r.MW(), r.MH());
    return "menu choice";
  }
  return "";
}

void checkInteractions(ZorbVexor &plug, IGraphics &g,
                       const std::vector<EnvVoiceSuite::Found> &controls,
                       void (*restartPlug)()) {
  int interactions = 0;
  for (const auto &f : controls) {
    IControl &c = *g.GetControl(f.index);
    // The arrows are left out because one press changes five parameters, while every control
    // checked here must change exactly one.
    if (!c.HandlesMouse() || f.row->cls == std::string(kArrow))
      continue;
    // Each interaction starts from the same state, so the outcome does not depend on the controls
    // tried before it.
    restartPlug();
    // Texts are stored in the order of the controls, so index m below refers to the same control
    // before and after.
    std::vector<std::string> textsBefore;
    for (const auto &other : controls)
      textsBefore.push_back(controlText(*g.GetControl(other.index)));
    const ParamValues before = paramValues(plug);
    const std::string how = interact(g, c, *f.row);
    SCOPED_TRACE(testing::Message() << f.row->cls << " at " << f.row->left
                                    << ", " << f.row->top << ": " << how);
    // A control class for which interact() has no gesture stops the test here, so a new kind of
    // control cannot go untried.
    ASSERT_FALSE(how.empty());
    ++interactions;
    // The menu's tag is named outright; for the other classes the row of the table supplies it.
    const int tag = f.row->cls == std::string(kNoteMenu)
                        ? Tags::kNoteTransposeMode
                        : f.row->param;
    // Comparing the full list proves both that the control's own parameter moved and that no other
    // one did.
    EXPECT_EQ(changedParams(before, paramValues(plug)), std::vector<int>{tag});
    // An answer still waiting would mean that the entry field or the menu never opened.
    EXPECT_EQ(g.GetHeadlessPlatform().pendingAnswers(), 0);

    // Every caption of the tag and the menu show the new value.
    g.RenderAll();
    for (std::size_t m = 0; m < controls.size(); ++m) {
      const Expected &shower = *controls[m].row;
      const std::string cls = shower.cls;
      // The controls that must show the new value are found by tag, not by which one was used:
      // dragging a knob has to rewrite its caption too.
      const bool shows =
          ((cls == kCaption || cls == kKxCaption) && shower.param == tag) ||
          (cls == kNoteMenu && tag == Tags::kNoteTransposeMode);
      if (shows) {
        EXPECT_NE(controlText(*g.GetControl(controls[m].index)), textsBefore[m])
            << "still the old text";
      }
    }
  }
  EXPECT_GT(interactions, 0);
}

TEST_F(EnvelopeUnits, EachControlChangesExactlyItsParameter) {
  std::vector<Found> controls;
  for (const Found &f : allControls())
    if (f.row->unit == Unit::PitchEnv || f.row->unit == Unit::VolumeEnv ||
        f.row->unit == Unit::FilterEnv)
      controls.push_back(f);
  checkInteractions(plug(), g(), controls, &restart);
  restart();
}

TEST_F(VoiceUnits, EachControlChangesExactlyItsParameter) {
  std::vector<Found> controls;
  // The exact complement of the filter in the envelope test, so the two tests together try every
  // control in the tables.
  for (const Found &f : allControls())
    if (f.row->unit != Unit::PitchEnv && f.row->unit != Unit::VolumeEnv &&
        f.row->unit != Unit::FilterEnv)
      controls.push_back(f);
  checkInteractions(plug(), g(), controls, &restart);
  restart();
}

TEST_F(VoiceUnits, NoteModeChoiceShowsInTheMenu) {
  restart();
  answerMenu(g(), {"Chords", "Major Chord"});
  clickControl(g(), *control(Unit::Transpose, 0));
  EXPECT_DOUBLE_EQ(plug().GetParam(Tags::kNoteTransposeMode)->Value(),
                   10.0 / 14.0);
  g().RenderAll();
  EXPECT_EQ(controlText(*control(Unit::Transpose, 0)), "Major Chord");
  restart();
}

TEST_F(VoiceUnits, TransposeKnobDoubleClickGoesToTheNextQuarter) {
  restart();
  IControl *knob = control(Unit::Transpose, 3);
  const IRECT &r = knob->GetRECT();
  // A value already on a quarter moves to the next one (0.5 to 0.75), a value between two goes up
  // to the nearer end (0.3 to 0.5), and the maximum wraps round to 0.
  for (const auto &[from, to] :
       {std::pair{0.3, 0.5}, {0.5, 0.75}, {1.0, 0.0}}) {
    plug().SetParameterFromGUI(Tags::kGlobalTranspose, from);
    const ParamValues before = paramValues(plug());
    g().OnMouseDblClick(r.MW(), r.MH(), leftButton());
    // The release ends the gesture, so that the following round starts with no button held.
    g().OnMouseUp(r.MW(), r.MH(), leftButton());
    EXPECT_DOUBLE_EQ(plug().GetParam(Tags::kGlobalTranspose)->Value(), to)
        << from;
    EXPECT_EQ(changedParams(before, paramValues(plug())),
              std::vector<int>{Tags::kGlobalTranspose})
        << from;
  }
  plug().SetParameterFromGUI(Tags::kGlobalTranspose, 0.5);
  g().OnMouseDblClick(r.MW(), r.MH(), leftButton());
  g().OnMouseUp(r.MW(), r.MH(), leftButton());
  // The double click has taken the knob from 0.5 to 0.75, and the program's factor there is the
  // square root of 2, half an octave up.
  EXPECT_NEAR(Access::program(plug()).transposeFactor, std::sqrt(2.0), 1e-12);
  restart();
}

// --- Tooltips.

void checkTooltips(ZorbVexor &plug, IGraphics &g,
                   const std::vector<EnvVoiceSuite::Found> &controls) {
  const std::vector<ControlInfo> all = describeControls(g);
  for (const auto &f : controls) {
    const ControlInfo &d = all.at(static_cast<std::size_t>(f.index));
    SCOPED_TRACE(testing::Message()
                 << d.cls << " at " << d.rect.L << ", " << d.rect.T);
    if (d.param >= 0) {
      const char *text = tooltipTextOf(d.param);
      // These tags have an explaining text of their own; the others fall back to the parameter's
      // host name, as tag 90 does with "Pitch-Bend Range". The assertion below ties this list to
      // tooltipTextOf() in both directions and keeps a null text from being used.
      const bool explained = (d.param >= 66 && d.param <= 79) ||
                             d.param == 82 ||
                             (d.param >= 83 && d.param <= 88) || d.param >= 96;
      ASSERT_EQ(text != nullptr, explained);
      EXPECT_EQ(d.tooltip,
                explained ? text : plug.GetParam(d.param)->GetNameForHost());
    } else if (d.cls == kNoteMenu) {
      EXPECT_EQ(d.tooltip, "Choose how MIDI notes control pitch, including "
                           "fixed-frequency kick modes.");
    } else {
      EXPECT_EQ(d.tooltip, "");
    }
  }
}

TEST_F(EnvelopeUnits, Tooltips) {
  // Runs over the controls of all the units, so the voice units need no tooltip test of their own.
  checkTooltips(plug(), g(), allControls());
  const struct {
    std::size_t place;
    const char *text;
  } hovers[] = {
      {19,
       "Set how quickly the volume rises to its peak after a note starts."}};
  const IRECT &attack = control(Unit::VolumeEnv, hovers[0].place)->GetRECT();
  // Moving over the control is followed through to the platform, whose record of calls keeps every
  // tooltip shown; the last entry is the one for this movement.
  g().OnMouseOver(attack.MW(), attack.MH(), IMouseMod());
  auto shown =
      g().GetHeadlessPlatform().calls(HeadlessPlatform::CallKind::TooltipShow);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, hovers[0].text);
  // Leaves the control before the next one is entered, so the second tooltip comes from a new
  // hover.
  g().OnMouseOut();

  const IRECT &amount = control(Unit::PitchEnv, 11)->GetRECT();
  g().OnMouseOver(amount.MW(), amount.MH(), IMouseMod());
  shown =
      g().GetHeadlessPlatform().calls(HeadlessPlatform::CallKind::TooltipShow);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, "Pitch Amount");
  g().OnMouseOut();
}

// --- Labels.

TEST_F(VoiceUnits, TwoLineLabelsDrawBelowTheirBox) {
  for (const auto &[which, place] : {std::pair{Unit::Unison, std::size_t{0}},
                                     {Unit::Unison, std::size_t{2}},
                                     {Unit::Fm, std::size_t{0}}}) {
    const IRECT &r = control(which, place)->GetRECT();
    // The text is taller than its box, so its second line must appear in the 14 rows just under
    // the bottom edge. A label clipped to the box would leave them dark.
    EXPECT_FALSE(brightRows(g().GetSurface(), r.L, r.R, r.B, r.B + 14).empty())
        << static_cast<int>(which) << " " << place;
  }
}

TEST_F(VoiceUnits, TargetLabelsAreLeftAligned) {
  for (const auto &[place, left] :
       {std::pair{std::size_t{9}, 385}, {std::size_t{10}, 428}}) {
    const IRECT &r = control(Unit::SubOsc, place)->GetRECT();
    int first = -1;
    const lice::Surface &s = g().GetSurface();
    // Goes column by column from the left, so the first bright pixel found is the leftmost of the
    // text. The break leaves only the inner loop; the outer one ends because first is no longer
    // negative.
    for (int x = r.L; x < r.R && first < 0; ++x)
      for (int y = r.T; y < r.B; ++y) {
        const lice::Color p = s.pixel(x, y);
        if (p.r > 150 && p.g > 150 && p.b > 150) {
          first = x;
          break;
        }
      }
    // If no bright pixel was found, first is still -1 and this comparison fails.
    EXPECT_GE(first, left) << place;
    // Two pixels are allowed for the space that a letter may keep at its own left side.
    EXPECT_LE(first, left + 2) << place;
  }
}

TEST_F(VoiceUnits, Render) {
  restart();
  // Asks only that the picture could be saved; its content is not compared with anything.
  ASSERT_TRUE(saveRender(g(), ZV_ENVVOICE_OUTPUT_DIR, "SynthesisTab"));
}

} // namespace
