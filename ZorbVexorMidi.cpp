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
    if (mStreamTextsStale.exchange(false, std::memory_order_acquire)) {
        if (mHostInfoText != nullptr)
            mHostInfoText->SetDirty(true);
        // The rate caption was computed at the rate the program was loaded
        // at; the display chain it reads changes under the mutex.
        std::lock_guard<std::recursive_mutex> lock(GetMutex());
        updateSampleRateText();
    }
    if (playedNoteText == nullptr)
        return;
    if (const char* text = mPlayedNoteMailbox.take())
        playedNoteText->SetTextFromPlug(text);
}
