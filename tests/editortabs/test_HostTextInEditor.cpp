#include "EditorFixture.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <string>

using namespace editor;

namespace {

// What the host-identification hook would write into the strip.
constexpr const char* kHostHookText = "Standalone Plugin Host: ";
// Where the display unit places the information strip.
constexpr IRECT kStripRect{20, 740, 620, 756};

// The editor's information strip. Until the display unit places its own, a
// strip of the same class attached to the synthesis tab stands in for it.
ITextControl& informationStrip(ZorbVexor& plug)
{
    if (ITextControl* strip = Access::hostInfoText(plug))
        return *strip;
    auto* standIn = new IKxHostInfoText(&plug, kStripRect, Access::textStyles(plug)[2]);
    Access::attachToTab(plug, standIn, &Access::plugTabControls(plug));
    Access::setHostInfoText(plug, standIn);
    return *standIn;
}

} // namespace

TEST(HostTextInEditor, StripShowsItsOwnTextAndNoControlShowsTheVersion)
{
    auto plug = makeEditorPlug();
    IGraphics& g = *Access::graphics(*plug);
    // Before any draw: the text the strip was built with.
    const ITextControl& strip = informationStrip(*plug);
    EXPECT_EQ(strip.GetText(), IKxHostInfoText::textFor(44100.0, 120.0, 1024));
    EXPECT_EQ(strip.GetText().find(kHostHookText), std::string::npos);

    // "1.9.0.5985" and "Zorb::Vexor 1.9" appear on no control.
    const Kraxwerke::VersionInfo& version = Access::versionInfo(*plug);
    const std::string number = version.getLongVersion().substr(version.getProductName().size() + 1);
    for (int i = 0; i < g.NControls(); ++i) {
        const auto* text = dynamic_cast<const ITextControl*>(g.GetControl(i));
        if (!text)
            continue;
        for (const std::string& versionText : {number, version.getShortVersion()}) {
            EXPECT_EQ(text->GetText().find(versionText), std::string::npos) << i << ": " << text->GetText();
        }
    }
}

TEST(HostTextInEditor, StripFollowsTheStreamAfterReset)
{
    auto plug = makeEditorPlug();
    const ITextControl& strip = informationStrip(*plug);
    IGraphics& g = *Access::graphics(*plug);
    g.RenderAll();
    plug->SetSampleRate(48000.0);
    plug->SetBlockSize(64);
    plug->Reset();
    g.tick();
    EXPECT_EQ(strip.GetText(), "HOST SAMPLE RATE: 48000.00 Hz    TEMPO: 120.000 BPM    BLOCKSIZE: 64 samples");
}
