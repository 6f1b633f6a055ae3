#include "ZorbVexor.h"

#include "UiPresetMenu.h"

// Audio thread, inside a block: no allocation, no lock, no locale.
void ZorbVexor::onNoteOn(double freq, const char* name)
{
    if (playedNoteText == nullptr)
        return;
    const double hz = freq * mProgram.transposeFactor;
    mLastNoteFrequency.store(hz, std::memory_order_relaxed);
    mPlayedNoteMailbox.post(hz, name);
}

void ZorbVexor::OnGUITimerTick()
{
    // The preset switches and file loads change the current preset without
    // touching the menu, so the field is told here.
    if (mPresetMenu)
        mPresetMenu->followCurrentPreset();
    if (playedNoteText == nullptr)
        return;
    if (const char* text = mPlayedNoteMailbox.take())
        playedNoteText->SetTextFromPlug(text);
}
