#pragma once

// Calls into the audio and MIDI libraries that can wait on an audio server
// run on a thread of their own. A JACK server that stops answering (paused,
// frozen, stuck) makes libjack wait in read() until it answers again; that
// thread then waits, never the window.

#include <atomic>
#include <chrono>
#include <functional>

// Runs the call on the server thread and waits for it until it returns, or
// until the audio server has left a request of the call's (an
// AudioServerRequest) unanswered for the deadline: the program's own work
// counts for nothing, however slow the machine. A call whose own work never
// ends is given up at a ceiling far beyond any deadline; a deadline of zero
// gives it up at once. True when it returned. False at once while an
// earlier call has not returned; false once it is given up, when the call
// goes on by itself and ServerCallPending() holds until it returns. On the
// server thread itself the call runs in place. Main thread.
bool RunServerCall(const std::function<void()>& call, std::chrono::milliseconds deadline);

// Marks, on the server thread, a call that waits for the audio server's
// answer (a request to the JACK or the pulse server) from its start to its
// return. One inside another counts as the outer one. On other threads it
// marks nothing.
class AudioServerRequest {
public:
    AudioServerRequest();
    ~AudioServerRequest();
    AudioServerRequest(const AudioServerRequest&) = delete;
    AudioServerRequest& operator=(const AudioServerRequest&) = delete;

private:
    bool mMarked = false;
};

// Tests: runs on the server thread at the start of every call it is given,
// before the call itself: the program's own work, made slow.
using ServerCallHook = void (*)();
extern std::atomic<ServerCallHook> gServerCallHook;

// What the main thread does while it waits for a call, in slices of at most
// the time given: the window's events and ticks, so that it answers a quit
// and the termination signals. A quit asked for since the wait began gives
// the wait up. Without a pump the main thread only waits.
using ServerWaitPump = void (*)(std::chrono::milliseconds slice);
using QuitAsked = bool (*)();
void SetServerWaitPump(ServerWaitPump pump, QuitAsked quitAsked);
// The main thread is waiting for a call (and its pump runs the window).
bool WindowWaitsForServer();
// The quit was asked for (as the pump's owner tells). Main thread.
bool QuitWasAsked();

// A call given up on has not returned yet: the shell's audio and MIDI
// objects are its own until then. Main thread.
bool ServerCallPending();

bool OnServerThread();

// True once after a call that went past its deadline (or was given up on)
// has returned. Main thread.
bool TakeLateCallEnded();

// While one lives on the server thread, the time does not count against the
// deadline of a request under way, nor against the ceiling of the call: releasing a lost server's clients
// is slow (the MIDI library's close waits for a server that never answers),
// and that server did answer, by going away. Bounded all the same. One
// inside another adds no time of its own.
class ServerWaitExcuse {
public:
    ServerWaitExcuse();
    ~ServerWaitExcuse();
    ServerWaitExcuse(const ServerWaitExcuse&) = delete;
    ServerWaitExcuse& operator=(const ServerWaitExcuse&) = delete;
};
// All excused time so far, that of excuses under way included: it never
// goes back, whichever thread reads it while excuses begin and end.
std::chrono::nanoseconds ExcusedServerWaitTime();

#include <memory>

// What a step that needs the audio server says when the server does not
// answer: "audio server does not answer: TEXT".
struct ServerStepLines {
    // When the step does not run; nothing when null.
    const char* refused = nullptr;
    // When the step goes on after a request of its went unanswered for the
    // deadline; nothing when null.
    const char* late = nullptr;
};
inline constexpr ServerStepLines kChangeLines{"nothing was changed", "the change is made once it answers"};

// How long the window waits for the audio server to answer a request of a
// step before it goes on without the step; at the start, before the window
// shows.
inline constexpr std::chrono::milliseconds kServerAnswerTime{2000};
// The quit's own wait for an answer: the program ends well within 2 s of a
// request the server leaves unanswered.
inline constexpr std::chrono::milliseconds kQuitAnswerTime{1000};

// The running stream gets no buffers and no loss was noticed since (its
// server is paused or frozen: every call would wait for it), or an earlier
// step still waits for the server. Main thread.
bool AudioServerKnownSilent();

enum class StepOutcome {
    ran,
    // Not run: the server is known not to answer.
    refused,
    // Still running after a request of its went unanswered for the
    // deadline: it ends by itself once the server answers.
    late,
};

// Runs a step that can call the audio server on the server thread, unless
// the server is known not to answer (AudioServerKnownSilent). Says so in one
// line when the step does not run, or when the server leaves a request of
// the step unanswered for the deadline (RunServerCall).
// Main thread; on the server thread the step runs in place.
StepOutcome RunAudioServerStep(std::chrono::milliseconds deadline, const ServerStepLines& lines,
                               const std::function<void()>& step);
// True when the step ran to its end.
bool WithAudioServer(std::chrono::milliseconds deadline, const ServerStepLines& lines,
                     const std::function<void()>& step);

// "audio server does not answer: CONSEQUENCE"; nothing when it is null.
void SayAudioServerSilent(const char* consequence);

// WithAudioServer for a step with a result: false also when it did not run
// to its end. The step is copied, since it may outlive the caller.
template <class Step>
bool ServerStep(std::chrono::milliseconds deadline, const ServerStepLines& lines, Step step)
{
    auto result = std::make_shared<bool>(false);
    return WithAudioServer(deadline, lines, [result, step] { *result = step(); }) && *result;
}
