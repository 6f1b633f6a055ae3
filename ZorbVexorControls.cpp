/*
 * Draws the plug-in's curves, level eyes and status texts, and turns clicks on its switches,
 * buttons and knob into calls on the plug-in. The displays pull their data at draw time: the curve
 * loads its points one by one, the eyes ask the follower for a level, and the status texts rebuild
 * their string before the base class draws it. The switches and buttons set mValue to 1 only to
 * show the pressed frame; what they act on is kept elsewhere. State shared with the audio side is
 * handled in two ways: the mode switch changes the program record under the plug-in's mutex, while
 * the play button posts one atomic word that take() collects.
 */
#include "ZorbVexorControls.h"

#include "EnvFollower.h"
#include "IGraphics.h"
#include "IParam.h"
#include "Note.h"
#include "NumberText.h"
#include "SelectorIndex.h"
#include "UiControls.h"
#include "ZorbVexor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// Half a turn as the shading law writes it.
constexpr double kShadePi = 3.14159;
// Base and range add up to 255, so a sine between 0 and 1 keeps the grey within a colour channel.
constexpr int kShadeBase = 100;
constexpr int kShadeRange = 155;

constexpr int kPresetBigStep = 10;
constexpr int kModeBigStep = 10;
// The highest position index, not the count: positions run from 0 to 9, as nextValue also passes N
// - 1 to selectorIndex.
constexpr int kSyncPositions = 9;

// "%<width>.<decimals>f" in the C locale: the digits are written without the
// process locale, then padded with blanks on the left.
std::string fixed(double value, int decimals, int width = 0)
{
    // Room for the largest double, which has 309 digits before the point, plus sign, point,
    // decimals and terminator.
    char digits[400];
    // A failed conversion becomes an empty text, which is still padded to the width below.
    const int n = Kraxwerke::NumberText::formatFixed(digits, sizeof(digits), value, decimals);
    std::string text = n < 0 ? std::string() : std::string(digits);
    // The width is a minimum: longer numbers are kept whole. The test also keeps the unsigned
    // subtraction below from wrapping round.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// Needed before std::clamp, which passes NaN through, and before a cast to int, which is undefined
// for NaN. Infinity becomes 0 too, not the nearest limit.
double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

// ---------------------------------------------------------------- IKxCurve

IKxCurve::IKxCurve(IPlugBase* plug, const IRECT& rect, double* points, int nPoints, bool shaded)
    : IControl(plug, rect), mPoints(points), mNumPoints(points ? nPoints : 0), mShaded(shaded),
      mWidth(static_cast<double>(rect.R - rect.L)), mScale(static_cast<double>((rect.B - rect.T) / 2) - 0.5),
      mCenterOffset(mScale)
{
}

// Changes the height of the curve only. The constructor gives scale and centre offset the same
// value, 49.5 for a rectangle 100 rows high, but afterwards they are independent. Nothing is
// marked dirty here.
void IKxCurve::setScale(double scale)
{
    if (std::isfinite(scale))
        mScale = scale;
}

void IKxCurve::setCenterOffset(double offset)
{
    if (std::isfinite(offset))
        mCenterOffset = offset;
}

// k must lie in 0..mNumPoints - 1; it is not checked here.
double IKxCurve::pointAt(int k) const
{
    // Each point is loaded whole, but neighbouring points may come from different updates. Relaxed
    // order is enough because no other data is read on the strength of a point. atomic_ref<double>
    // needs a non-const object, which is why the array is held as double* although it is only
    // read.
    const double v = std::atomic_ref<double>(mPoints[k]).load(std::memory_order_relaxed);
    return std::clamp(finiteOrZero(v), -1.0, 1.0);
}

bool IKxCurve::Draw(IGraphics* graphics)
{
    // The constructor sets the count to 0 for a null array, so this test also guards the pointer.
    if (mNumPoints <= 0)
        return true;
    // Held as a double so that (k - 1) / n below is not an integer division. Dividing by N rather
    // than N - 1 leaves the last point one step short of the right edge: with a width of 200 and
    // 100 points it lies at L + 198.
    const double n = mNumPoints;
    const double top = mRECT.T + mCenterOffset;
    float px = static_cast<float>(mRECT.L);
    // Rows grow downwards, so a positive value is subtracted to go up. A single point only sets
    // this start and draws no line.
    float py = static_cast<float>(top - pointAt(0) * mScale);
    for (int k = 1; k < mNumPoints; ++k) {
        const float x = static_cast<float>(mRECT.L + mWidth * k / n);
        const float y = static_cast<float>(top - pointAt(k) * mScale);
        IColor color = COLOR_WHITE;
        if (mShaded) {
            // The shade follows the start of the segment. With 100 points the first segment has c
            // = 0 and grey 100; at k = 51, c is 0.5, the sine is just under 1 and the cast
            // truncates to 154, giving 254. c stays below 1, so the sine does not go negative.
            const double c = (k - 1) / n;
            const int grey = kShadeBase + static_cast<int>(std::sin(c * kShadePi) * kShadeRange);
            color = IColor(255, grey, grey, grey);
        }
        graphics->DrawLine(color, px, py, x, y, nullptr, false);
        px = x;
        py = y;
    }
    return true;
}

// Worked example: T = 10, B = 110, scale and offset 49.5 give extremes 10 and 109, so top is 10,
// bottom is 110 and the result spans rows 9 to 111. A larger scale or a moved centre widens it
// beyond the rectangle.
IRECT IKxCurve::GetDrawBounds() const
{
    if (mRECT.Empty())
        return {};
    // The rows of the extreme values, rounded as the line drawing rounds,
    // with a pixel of margin all round.
    const double lowest = mRECT.T + mCenterOffset - std::fabs(mScale);
    // The absolute value keeps the two extremes in order when a negative scale turns the curve
    // upside down.
    const double highest = mRECT.T + mCenterOffset + std::fabs(mScale);
    // Scale and offset can be any finite number, and casting a double outside the range of int is
    // undefined, so the rows are limited first.
    constexpr double kLimit = 1 << 20;
    const int top = static_cast<int>(std::floor(std::clamp(lowest + 0.5, -kLimit, kLimit)));
    const int bottom = static_cast<int>(std::floor(std::clamp(highest + 0.5, -kLimit, kLimit))) + 1;
    return {mRECT.L - 1, std::min(mRECT.T, top) - 1, mRECT.R + 1, std::max(mRECT.B, bottom) + 1};
}

// ---------------------------------------------------------- IKxVuEyeDrawer

IKxVuEyeDrawer::IKxVuEyeDrawer(ZorbVexor* plug, const IRECT& rect, const Kraxwerke::EnvFollower& follower, bool left)
    : IControl(plug, rect, -1, IChannelBlend::kBlendNone), mFollower(follower), mLeft(left)
{
}

// The cast truncates, so a level of 0.5 gives 127. The sign is dropped, and levels above 1 stay at
// 255.
int IKxVuEyeDrawer::redFor(double level)
{
    return static_cast<int>(std::clamp(std::fabs(finiteOrZero(level)) * 255.0, 0.0, 255.0));
}

bool IKxVuEyeDrawer::Draw(IGraphics* graphics)
{
    const double level = mLeft ? mFollower.getLeftLevel() : mFollower.getRightLevel();
    const IColor color(255, redFor(level), 0, 0);
    const IChannelBlend blend(IChannelBlend::kBlendNone, 1.0f);
    // The left triangle has its right angle at the lower left corner, the right one mirrors it at
    // the lower right.
    if (mLeft)
        return graphics->FillTriangle(color, mRECT.L, mRECT.T, mRECT.L, mRECT.B, mRECT.R, mRECT.B, &blend);
    return graphics->FillTriangle(color, mRECT.L, mRECT.B, mRECT.R, mRECT.B, mRECT.R, mRECT.T, &blend);
}

// ----------------------------------------------------------- IKxModeSwitch

IKxModeSwitch::IKxModeSwitch(IPlugBase* plug, int x, int y, int paramIdx, int tag, int nPositions, double& recordValue,
                             const IBitmap* bitmap, bool wrap, eKxSwitchDir direction, const char* tooltip,
                             int lastPosition)
    : IContactControl(plug, x, y, paramIdx, bitmap), mTag(tag), mNumPositions(nPositions), mRecordValue(recordValue),
      mWrap(wrap), mDirection(direction),
      mLastPosition(lastPosition >= 0 && lastPosition < nPositions - 1 ? lastPosition : nPositions - 1)
{
    SetTooltip(tooltip);
}

// Works on whole positions: u is turned into an index, moved, and turned back by at(). Right
// clicks stop at the end of the travel and do not wrap; only a left click does.
double IKxModeSwitch::nextValue(double u, bool right) const
{
    const int top = mNumPositions - 1;
    // With fewer than two positions there is nowhere to step to.
    if (top < 1)
        return u;
    // The value of a position as the menus write it.
    const auto at = [this](int position) { return Kraxwerke::selectorValue(position, mNumPositions); };
    const int j = Kraxwerke::selectorIndex(u, top);
    if (mDirection == kKxSwitchUp) {
        // With 16 positions and a last position of 15, index 12 goes to min(22, 15) = 15. An index
        // already at or above the last position is kept.
        if (right)
            return at(j >= mLastPosition ? j : std::min(j + kModeBigStep, mLastPosition));
        if (j < mLastPosition)
            return at(j + 1);
        // Without wrap u itself is returned, not at(j), so a value between two positions is left
        // exactly as it was.
        return mWrap ? 0.0 : u;
    }
    if (right)
        return at(std::max(j - kModeBigStep, 0));
    if (j != 0)
        return at(j - 1);
    // The wrap goes to mLastPosition, which can be lower than the top position.
    return mWrap ? at(mLastPosition) : u;
}

void IKxModeSwitch::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& mod)
{
    mValue = 1.0;
    if (!mPlug) {
        SetDirty(true);
        return;
    }
    // The record is read by the voices during a block: it changes under the
    // plug-in's mutex, together with the parameter.
    std::lock_guard<std::recursive_mutex> lock(mPlug->GetMutex());
    // Reading the record inside the lock makes read, step and write one change. The mutex is
    // recursive, so a callee locking it again on this thread does not deadlock.
    const double u = nextValue(mRecordValue, mod.R);
    mRecordValue = u;
    SetDirty(true);
    // The stepped parameter is mTag, which is separate from the paramIdx given to the base class.
    mPlug->SetParameterFromGUI(mTag, u);
}

// ------------------------------------------------------- IKxCaptionControl

IKxCaptionControl::IKxCaptionControl(ZorbVexor* plug, const IRECT& rect, int paramIdx, const IText* text,
                                     eKxCaption kind, const char* unit, double scale, double offset)
    : ICaptionControl(plug, rect, paramIdx, text, false), mKind(kind), mUnit(unit ? unit : ""), mScale(scale),
      mOffset(offset)
{
}

// Formats without looking at the parameter for the kinds listed; another kind falls out of the
// switch and uses the parameter's own display text.
std::string IKxCaptionControl::textFor(double v) const
{
    switch (mKind) {
    case kKxCaptionDecibel:
        // A value of 0.5 gives 20 log10(0.5) = -6.02 and shows "-6.0dB". The comparison keeps
        // zero, negative values and NaN away from the logarithm.
        return v > 0.0 ? fixed(20.0 * std::log10(v), 1, 3) + "dB" : "-oodB";
    case kKxCaptionPercent:
        return fixed(v * 100.0, 1, 3) + "%";
    case kKxCaptionSemitones:
        // The travel 0..1 maps to -12..12, so 0.5 shows "0.000". Three decimals already take five
        // characters, so the width of 4 adds no blanks to a number.
        return fixed(v * 24.0 - 12.0, 3, 4);
    case kKxCaptionBipolar:
        return fixed(v * 2.0 - 1.0, 3, 4);
    case kKxCaptionCentred:
        return fixed(v - 0.5, 3, 4);
    case kKxCaptionScaled3:
        return fixed(v * mScale + mOffset, 3, 4) + mUnit;
    case kKxCaptionScaled1:
        return fixed(v * mScale + mOffset, 1, 4) + mUnit;
    case kKxCaptionSync:
        return Kraxwerke::Note::getSyncString(Kraxwerke::selectorIndex(v, kSyncPositions));
    }
    const IParam* param = GetParam();
    if (!param)
        return {};
    char display[64];
    param->GetDisplayForHost(v, false, display, sizeof(display), true);
    return display;
}

std::string IKxCaptionControl::captionText() const
{
    const IParam* param = GetParam();
    return param ? textFor(param->Value()) : std::string();
}

// --------------------------------------------------------- IKxFileSelector

IKxFileSelector::IKxFileSelector(ZorbVexor* plug, const IRECT& rect, int paramIdx, const IBitmap* bitmap,
                                 EFileAction action, const char* dir, const char* extensions)
    : IFileSelectorControl(plug, rect, paramIdx, bitmap, action, dir, extensions), mZorbVexor(plug)
{
}

// Both separators count on every platform. "presets/lead.fxp" gives "presets/"; a bare file name
// gives "".
std::string IKxFileSelector::folderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

void IKxFileSelector::OnMouseDown(int x, int y, const IMouseMod& mod)
{
    // Without a window there is no prompt, and a path left from before must
    // not be acted on again.
    if (!GetGUI())
        return;
    // An empty folder means nothing to restore, so mDir keeps the value it had.
    if (!mRememberedFolder.empty())
        mDir = mRememberedFolder;
    // The base class runs the prompt and leaves the chosen path in mFile, so the folder has to be
    // set before this call.
    IFileSelectorControl::OnMouseDown(x, y, mod);
    if (mFile.empty() || !mZorbVexor)
        return;
    const std::string path = mFile;
    const bool preset = path.find(".fxp") != std::string::npos;
    // Failures are the plug-in's and show nothing here.
    if (mFileAction == kFileOpen) {
        if (preset)
            mZorbVexor->LoadProgFromFXP(path);
        else
            mZorbVexor->LoadProgFromKX(path);
    } else {
        // Must come before the save, which writes to the same path.
        mZorbVexor->createFileBackup(path);
        if (preset)
            mZorbVexor->SaveProgAsFXP(path);
        else
            mZorbVexor->SaveProgAsKX(path);
    }
    // Reached after a failed load or save as well, since no result is checked, but not when there
    // was no path.
    mRememberedFolder = folderOf(path);
}

// --------------------------------------------------------- IKxPresetSwitch

IKxPresetSwitch::IKxPresetSwitch(IPlugBase* plug, int x, int y, int paramIdx, int /*ignoredCount*/,
                                 const IBitmap* bitmap, bool /*ignoredFlag*/, eKxSwitchDir direction)
    : IContactControl(plug, x, y, paramIdx, bitmap), mDirection(direction)
{
}

// The restore comes first so that the host is told about the preset now current. The two calls
// after it are made even when the index was out of range.
void IKxPresetSwitch::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& mod)
{
    const int step = mod.R ? kPresetBigStep : 1;
    mValue = 1.0;
    if (mPlug) {
        const int current = mPlug->GetCurrentPresetIdx();
        // An index past either end restores nothing.
        mPlug->RestorePreset(mDirection == kKxSwitchUp ? current + step : current - step);
        mPlug->InformHostOfProgramChange();
        mPlug->DirtyParameters();
    }
    SetDirty(true);
}

// -------------------------------------------------- IKxGlobalTransposeKnob

IKxGlobalTransposeKnob::IKxGlobalTransposeKnob(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                                               EDirection direction, double gearing)
    : IKnobMultiControl(plug, x, y, paramIdx, bitmap, direction, gearing)
{
}

double IKxGlobalTransposeKnob::nextQuarter(double v)
{
    // Written as a negation so that NaN takes this branch as well as negative values.
    if (!(v >= 0.0))
        return v;
    if (v >= 1.0)
        return 0.0;
    return (std::floor(v * 4.0) + 1.0) / 4.0;
}

void IKxGlobalTransposeKnob::OnMouseDblClick(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    const double next = nextQuarter(mValue);
    // A value below the travel stays, and is not pushed: the parameter
    // would hold it to 0 and turn the knob.
    if (next == mValue || std::isnan(next))
        return;
    mValue = next;
    SetDirty(true);
}

// ----------------------------------------------------------- IKxSyncButton

IKxSyncButton::IKxSyncButton(ZorbVexor* plug, int x, int y, Kraxwerke::eKxSync kind, const IBitmap* bitmap)
    : ISwitchControl(plug, x, y, -1, bitmap), mZorbVexor(plug), mKind(kind)
{
}

// The action receives the factor as it was before this click. After 32 the doubling gives 64,
// which exceeds the limit and restarts at 1. The factor advances even when there is no plug-in to
// call.
void IKxSyncButton::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    mValue = 1.0;
    if (mZorbVexor)
        mZorbVexor->onSyncAction(mKind, mFactor);
    mFactor *= 2.0;
    if (mFactor > kMaxFactor)
        mFactor = 1.0;
    SetDirty(true);
}

void IKxSyncButton::OnMouseUp(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    mValue = 0.0;
    SetDirty(true);
}

// --------------------------------------------------------- action buttons

IKxActionButton::IKxActionButton(ZorbVexor* plug, int x, int y, int paramIdx, const IBitmap* bitmap)
    : IContactControl(plug, x, y, paramIdx, bitmap), mZorbVexor(plug)
{
}

// The common press handling for the derived buttons, which supply only act(). Without a plug-in
// the button still shows its pressed frame.
void IKxActionButton::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    mValue = 1.0;
    SetDirty(true);
    if (mZorbVexor)
        act(*mZorbVexor);
}

void IKxResetButton::act(ZorbVexor& plug)
{
    plug.ResetMaxLevels();
}

void IKxRestoreCurveButton::act(ZorbVexor& plug)
{
    // While the plug-in is playing, this only stores the action for the next block, replacing one
    // still waiting; otherwise it is applied at once under the mutex.
    plug.distoCurveAction(Kraxwerke::Types::kDistoCurveRestore);
}

void IKxRestorePresetButton::act(ZorbVexor& plug)
{
    plug.RestoreProgram();
}

IKxArrowActionButton::IKxArrowActionButton(ZorbVexor* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                                           eKxArrowAction action)
    : IKxActionButton(plug, x, y, paramIdx, bitmap), mAction(action)
{
}

void IKxArrowActionButton::act(ZorbVexor& plug)
{
    plug.onArrowAction(mAction);
}

// ----------------------------------------------------------- IKxPlayButton

IKxPlayButton::IKxPlayButton(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap)
    : IContactControl(plug, x, y, paramIdx, bitmap)
{
}

void IKxPlayButton::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& mod)
{
    mValue = 1.0;
    SetDirty(true);
    request(kTestNote, mod.R ? kRequestNoteOff : kRequestRetrigger);
}

// The kind fills the upper 32 bits and the note the lower: note 48 with kind 2 is 2 * 2^32 + 48.
// Going through uint32_t keeps a negative note from spreading its sign bits into the kind.
std::uint64_t IKxPlayButton::pack(int note, int kind)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(kind)) << 32 | static_cast<std::uint32_t>(note);
}

IKxPlayButton::Request IKxPlayButton::unpack(std::uint64_t word)
{
    return {static_cast<int>(static_cast<std::uint32_t>(word)),
            static_cast<int>(static_cast<std::uint32_t>(word >> 32))};
}

void IKxPlayButton::request(int note, int kind)
{
    // The release store pairs with the acquire in take() and pendingNote().
    mRequest.store(pack(note, kind), std::memory_order_release);
}

IKxPlayButton::Request IKxPlayButton::take()
{
    // Exchanging with 0 reads and clears in one step; a separate load and store could wipe out a
    // request posted in between.
    const Request r = unpack(mRequest.exchange(0, std::memory_order_acq_rel));
    // The cleared word unpacks to note 0, so 0 marks "nothing pending" and cannot be requested as
    // a note. A word with a negative note is consumed and reported as none too.
    if (r.note <= 0)
        return {0, kRequestNone};
    return r;
}

// ------------------------------------------------------------ IKxUrlButton

IKxUrlButton::IKxUrlButton(ZorbVexor* plug, int x, int y, int paramIdx, const IBitmap* bitmap, const char* url,
                           const char* backupUrl, const char* title)
    : ISwitchControl(plug, x, y, paramIdx, bitmap), mUrl(url ? url : ""), mBackupUrl(backupUrl ? backupUrl : ""),
      mTitle(title ? title : "")
{
}

void IKxUrlButton::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    mValue = 1.0;
    IGraphics* graphics = GetGUI();
    // The tests run left to right, so the address is opened only with a window and a non-empty
    // text. Success returns early, which keeps the second address from opening as well.
    if (graphics && !mUrl.empty() && graphics->OpenURL(mUrl.c_str(), mTitle.c_str())) {
        SetDirty(true);
        return;
    }
    if (graphics && !mBackupUrl.empty())
        graphics->OpenURL(mBackupUrl.c_str(), mTitle.c_str());
    SetDirty(true);
}

void IKxUrlButton::OnMouseUp(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    mValue = 0.0;
    SetDirty(true);
}

// --------------------------------------------------------- level texts

IKxMaxLevelText::IKxMaxLevelText(ZorbVexor* plug, const IRECT& rect, const IText* text)
    : ITextControl(plug, rect, text, kSilentText), mZorbVexor(plug)
{
}

std::string IKxMaxLevelText::textFor(double level)
{
    // Catches NaN along with zero and negative levels, for which the logarithm gives no usable
    // number.
    if (!(level > 0.0))
        return kSilentText;
    // A level of 0.5 gives -6.021, padded to seven characters, so the text keeps its length from
    // -99.999 to 99.999 dB.
    const float db = static_cast<float>(20.0 * std::log10(level));
    return "MAXIMUM AUDIO LEVEL: " + fixed(db, 3, 7) + " dB";
}

// The level is linear, so 1.0 is 0 dB; exactly 1.0 is still green.
IColor IKxMaxLevelText::colorFor(double level)
{
    return level > 1.0 ? COLOR_RED : Kraxwerke::COLOR_KX_SPRINGGREEN;
}

// Colour and text come from one reading of the level, so they agree. Both are set before the base
// class draws; without a plug-in the silent text from the constructor stays.
bool IKxMaxLevelText::Draw(IGraphics* graphics)
{
    if (mZorbVexor) {
        const double level = mZorbVexor->GetMaxSampleValue();
        mText.mColor = colorFor(level);
        SetTextFromPlug(textFor(level).c_str());
    }
    return ITextControl::Draw(graphics);
}

IKxHostInfoText::IKxHostInfoText(ZorbVexor* plug, const IRECT& rect, const IText* text)
    : ITextControl(plug, rect, text, textFor(IPlugBase::kDefaultSampleRate, IPlugBase::kStandaloneTempo, 1024).c_str()),
      mZorbVexor(plug)
{
}

// The widths only pad: 120 becomes "120.000", exactly seven characters, while 44100 becomes
// "44100.00" and runs over.
std::string IKxHostInfoText::textFor(double sampleRate, double tempo, int blockSize)
{
    return "HOST SAMPLE RATE: " + fixed(sampleRate, 2, 7) + " Hz    TEMPO: " + fixed(tempo, 3, 7) +
        " BPM    BLOCKSIZE: " + std::to_string(blockSize) + " samples";
}

// The host values are fetched again on each draw, so a change shows at the next redraw. Without a
// plug-in the defaults set by the constructor remain.
bool IKxHostInfoText::Draw(IGraphics* graphics)
{
    if (mZorbVexor)
        SetTextFromPlug(
            textFor(mZorbVexor->GetSampleRate(), mZorbVexor->GetTempo(), mZorbVexor->GetBlockSize()).c_str());
    return ITextControl::Draw(graphics);
}
