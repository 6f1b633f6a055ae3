#include "IDistoCurveEditor.h"
#include "IDistoDataProvider.h"
#include "IDistoFileController.h"
#include "IFilterDataProvider.h"
#include "ILfoSignalDataProvider.h"
#include "IOscWaveformDataProvider.h"
#include "IPlugPresetProvider.h"
#include "IScopeController.h"
#include "ITabController.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <thread>
#include <type_traits>

using namespace Kraxwerke;

// The plug-in is deleted through any of its interfaces' pointers.
static_assert(std::has_virtual_destructor_v<ITabController>);
static_assert(std::has_virtual_destructor_v<IFilterDataProvider>);
static_assert(std::has_virtual_destructor_v<IPlugPresetProvider>);
static_assert(std::has_virtual_destructor_v<IDistoCurveEditor>);
static_assert(std::has_virtual_destructor_v<IDistoDataProvider>);
static_assert(std::has_virtual_destructor_v<IDistoFileController>);
static_assert(std::has_virtual_destructor_v<IScopeController>);
static_assert(std::has_virtual_destructor_v<IOscWaveformDataProvider>);
static_assert(std::has_virtual_destructor_v<ILfoSignalDataProvider>);

TEST(PlayButtonSeam, ARequestIsTakenOnce)
{
    IKxPlayButton button(nullptr);
    EXPECT_EQ(button.take().note, 0);
    button.request(48, IKxPlayButton::kRequestRetrigger);
    const IKxPlayButton::Request r = button.take();
    EXPECT_EQ(r.note, 48);
    EXPECT_EQ(r.kind, IKxPlayButton::kRequestRetrigger);
    EXPECT_EQ(button.pendingNote(), 0);
    EXPECT_EQ(button.take().note, 0);
}

TEST(PlayButtonSeam, TheKindTravelsWithItsNoteAcrossThreads)
{
    IKxPlayButton button(nullptr);
    std::thread gui([&] { button.request(60, IKxPlayButton::kRequestNoteOff); });
    IKxPlayButton::Request r{0, 0};
    while (r.note == 0)
        r = button.take();
    gui.join();
    EXPECT_EQ(r.note, 60);
    EXPECT_EQ(r.kind, IKxPlayButton::kRequestNoteOff);
}
