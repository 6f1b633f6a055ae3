#pragma once

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Fixtures for tests that run against a JACK server: the one that
// scripts/with-jackd.sh starts and names in JACK_DEFAULT_SERVER.
//
// None of them ever closes its client. libjack 1.9.21 cancels a client's
// notification thread when the client closes, and one cancelled while it
// takes the notice of another client (the program under test opening or
// closing its own) keeps libjack's process-wide lock for good: every later
// open or close in the process then waits for ever. A fixture that goes
// leaves the server's graph and unregisters its ports instead; its client
// stays, idle and without ports, until the process ends and the server drops
// it. Nothing at the process's exit closes it either.
namespace JackTest {

inline std::string uniqueName(const std::string& stem)
{
    std::random_device seed;
    return stem + "-" + std::to_string(seed() % 1000000);
}

// Bounds a wait for a state that must come: it fails a hang, never a slow
// machine.
inline constexpr std::chrono::seconds kGuardTime{30};

// Waits up to timeout for the condition.
template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Opens a client of that name. libjack gives a new client's notification
// thread a second to start, which a loaded machine may not give it ("Cannot
// start Jack client listener"): an open that fails while the server runs is
// tried again, a few times, well within the guard time. Without a server
// (JackServerFailed) it fails at once.
inline jack_client_t* openClient(const std::string& name, jack_options_t options = JackNoStartServer)
{
    constexpr int kTries = 8;
    constexpr auto kPause = std::chrono::milliseconds(250);
    for (int tried = 1;; ++tried) {
        jack_status_t status{};
        if (jack_client_t* client = jack_client_open(name.c_str(), options, &status))
            return client;
        if ((status & JackServerFailed) || tried == kTries)
            return nullptr;
        std::this_thread::sleep_for(kPause);
    }
}

// A look at the server's ports through the process's one client for that,
// opened on first use on the server named then, and never closed. Null while
// no server is reachable.
class Client {
public:
    Client() : mClient(shared()) {}

    bool ok() const { return mClient != nullptr; }
    jack_client_t* get() const { return mClient; }
    bool portExists(const std::string& name) const { return mClient && jack_port_by_name(mClient, name.c_str()); }
    // How many connections the server lists for the port; -1 when there is
    // no such port.
    int connectionCount(const std::string& name) const
    {
        const jack_port_t* port = mClient ? jack_port_by_name(mClient, name.c_str()) : nullptr;
        return port ? jack_port_connected(port) : -1;
    }
    // Until the port is listed, or with false no longer listed; false after
    // the guard time, and without a client to look.
    bool waitForPort(const std::string& name, bool listed = true) const
    {
        return ok() && waitFor([&] { return portExists(name) == listed; }, kGuardTime);
    }
    // Until the port has that many connections; false after the guard time.
    // libjack puts a connection made or broken into the server's next graph,
    // and connectionCount reads the current one, which the server swaps in
    // only at its next cycle, late on a busy machine.
    bool waitForConnections(const std::string& name, int count) const
    {
        return waitFor([&] { return connectionCount(name) == count; }, kGuardTime);
    }
    // The server's frame counter, which moves with every cycle.
    jack_nframes_t frameTime() const { return mClient ? jack_frame_time(mClient) : 0; }

private:
    static jack_client_t* shared()
    {
        static std::mutex opening;
        static jack_client_t* client = nullptr;
        const std::lock_guard<std::mutex> lock(opening);
        if (!client)
            client = openClient(uniqueName("zv-probe"));
        return client;
    }

    jack_client_t* mClient;
};

// Out of the server's graph, which disconnects the ports (and, with a process
// callback, returns once no cycle runs it any more), then the ports out of its
// lists: the client stays open, unseen (see above).
inline void leave(jack_client_t* client, std::initializer_list<jack_port_t*> ports)
{
    jack_deactivate(client);
    for (jack_port_t* port : ports)
        if (port)
            jack_port_unregister(client, port);
}

// Empty when a server is reachable, else the reason for the failure.
inline std::string serverProblem()
{
    if (Client().ok())
        return {};
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return std::string("no JACK server \"") + (name ? name : "default") +
           "\" is reachable: run the tests through scripts/with-jackd.sh";
}

// A client with two input ports that records what reaches them into a
// preallocated buffer, and the frame at which its first input became
// connected. RtAudio lists it as a device with output channels.
class Recorder {
public:
    Recorder(double seconds, const std::string& stem = "zv-recorder")
    {
        mClient = openClient(uniqueName(stem));
        if (!mClient)
            return;
        mName = jack_get_client_name(mClient);
        mSampleRate = jack_get_sample_rate(mClient);
        const auto frames = static_cast<std::size_t>(seconds * mSampleRate);
        mWatchedValues = std::vector<std::atomic<unsigned int>>(frames / kSmallestCycle + 1);
        mCycleTimes = std::vector<std::atomic<jack_nframes_t>>(frames / kSmallestCycle + 1);
        for (int c = 0; c < 2; ++c) {
            mSamples[c].assign(frames, 0.0f);
            const std::string port = "in_" + std::to_string(c + 1);
            mPorts[c] = jack_port_register(mClient, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        }
        jack_set_process_callback(mClient, &Recorder::process, this);
        if (jack_activate(mClient) != 0) {
            leave(mClient, {mPorts[0], mPorts[1]});
            mClient = nullptr;
        }
    }
    ~Recorder()
    {
        if (mClient)
            leave(mClient, {mPorts[0], mPorts[1]});
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool ok() const { return mClient != nullptr; }
    jack_client_t* get() const { return mClient; }
    const std::string& name() const { return mName; }
    unsigned int sampleRate() const { return mSampleRate; }
    // Frames since activation; recording stops when the buffer is full.
    int64_t frame() const { return mFrame.load(); }
    // -1 until the first input is connected.
    int64_t connectionFrame() const { return mConnectionFrame.load(); }
    void stop() { mStopped = true; }
    // Records, for each of its cycles, the value a counter of the process
    // under test had when the recorder ran: which buffer of the stream that
    // feeds it the cycle carried. Set before the counter moves.
    void watch(const std::atomic<unsigned int>* counter) { mWatched = counter; }
    // The counter's value in the cycle that holds the frame; 0 when unknown.
    unsigned int watchedAt(int64_t frame) const
    {
        const auto cycle = static_cast<std::size_t>(frame / std::max<int64_t>(mCycleFrames.load(), 1));
        return cycle < mWatchedValues.size() ? mWatchedValues[cycle].load() : 0u;
    }
    // The first frame of the recorded cycle that the server ran at its frame
    // time (jack_last_frame_time of any client in that cycle); -1 when it
    // recorded no such cycle.
    int64_t frameOfCycle(jack_nframes_t serverTime) const
    {
        const int64_t cycleFrames = std::max<int64_t>(mCycleFrames.load(), 1);
        const auto cycles = std::min(static_cast<std::size_t>(frame() / cycleFrames), mCycleTimes.size());
        for (std::size_t cycle = 0; cycle < cycles; ++cycle)
            if (mCycleTimes[cycle].load() == serverTime)
                return static_cast<int64_t>(cycle) * cycleFrames;
        return -1;
    }

    // The recorded frames of a channel, up to the current frame.
    std::vector<float> channel(int c) const
    {
        const auto n = static_cast<std::size_t>(std::min<int64_t>(frame(), int64_t(mSamples[c].size())));
        return {mSamples[c].begin(), mSamples[c].begin() + static_cast<std::ptrdiff_t>(n)};
    }

private:
    static int process(jack_nframes_t nframes, void* arg)
    {
        auto& self = *static_cast<Recorder*>(arg);
        const int64_t start = self.mFrame.load();
        if (self.mConnectionFrame.load() < 0 && jack_port_connected(self.mPorts[0]) > 0)
            self.mConnectionFrame = start;
        if (self.mStopped)
            return 0;
        self.mCycleFrames = nframes;
        const auto cycle = static_cast<std::size_t>(start / nframes);
        if (self.mWatched && cycle < self.mWatchedValues.size())
            self.mWatchedValues[cycle] = self.mWatched->load();
        if (cycle < self.mCycleTimes.size())
            self.mCycleTimes[cycle] = jack_last_frame_time(self.mClient);
        const auto capacity = static_cast<int64_t>(self.mSamples[0].size());
        const int64_t n = std::min<int64_t>(nframes, capacity - start);
        for (int c = 0; c < 2 && n > 0; ++c) {
            const auto* in = static_cast<const float*>(jack_port_get_buffer(self.mPorts[c], nframes));
            std::copy(in, in + n, self.mSamples[c].begin() + start);
        }
        if (n > 0)
            self.mFrame = start + n;
        return 0;
    }

    jack_client_t* mClient = nullptr;
    std::string mName;
    unsigned int mSampleRate = 0;
    jack_port_t* mPorts[2] = {nullptr, nullptr};
    std::vector<float> mSamples[2];
    std::atomic<int64_t> mFrame{0};
    std::atomic<int64_t> mConnectionFrame{-1};
    std::atomic<bool> mStopped{false};
    static constexpr std::size_t kSmallestCycle = 16;
    std::atomic<int64_t> mCycleFrames{0};
    const std::atomic<unsigned int>* mWatched = nullptr;
    std::vector<std::atomic<unsigned int>> mWatchedValues;
    std::vector<std::atomic<jack_nframes_t>> mCycleTimes;
};

// A MIDI output port that holds what it is given until the cycle in which the
// port is connected, then sends it in that cycle: a message can neither
// reach a connection the server has not yet taken into its graph nor be lost
// for it, however the test's thread is scheduled. The server then runs the
// port's peers after it, so they receive each message in the cycle that
// carries it. A cycle carries at most kMessagesPerCycle of the messages
// queued when it began, the rest wait for the next ones: a sender that
// queues without pause (a flood) costs every cycle the same, however fast
// its thread runs, and never keeps a synchronous server in one cycle.
class MidiSource {
public:
    explicit MidiSource(const std::string& stem = "zv-source")
    {
        mClient = openClient(uniqueName(stem));
        if (!mClient)
            return;
        mPort = jack_port_register(mClient, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        mQueue = jack_ringbuffer_create(kQueueBytes);
        jack_set_process_callback(mClient, &MidiSource::process, this);
        if (!mPort || !mQueue || jack_activate(mClient) != 0) {
            leave(mClient, {mPort});
            mClient = nullptr;
        }
    }
    ~MidiSource()
    {
        if (mClient)
            leave(mClient, {mPort});
        if (mQueue)
            jack_ringbuffer_free(mQueue);
    }
    MidiSource(const MidiSource&) = delete;
    MidiSource& operator=(const MidiSource&) = delete;

    bool ok() const { return mClient != nullptr; }
    jack_client_t* get() const { return mClient; }
    // "client:out", as a program lists it among the system's ports.
    std::string portName() const { return mClient ? jack_port_name(mPort) : ""; }
    // Connects the port to an input port of another client.
    bool connectTo(const std::string& input)
    {
        return mClient && jack_connect(mClient, jack_port_name(mPort), input.c_str()) == 0;
    }

    static constexpr int kMessagesPerCycle = 64;

    // Queues a message of up to three bytes for the first connected cycle;
    // false when the queue is full.
    bool send(const std::vector<unsigned char>& bytes)
    {
        unsigned char record[kRecordBytes] = {static_cast<unsigned char>(bytes.size())};
        if (!mQueue || bytes.empty() || bytes.size() >= kRecordBytes)
            return false;
        std::copy(bytes.begin(), bytes.end(), record + 1);
        if (jack_ringbuffer_write_space(mQueue) < kRecordBytes)
            return false;
        jack_ringbuffer_write(mQueue, reinterpret_cast<const char*>(record), kRecordBytes);
        return true;
    }
    // How many messages have gone out through the port.
    int sent() const { return mSent.load(); }
    // The server's frame time of the cycle that carried the last message, for
    // Recorder::frameOfCycle.
    jack_nframes_t lastSentCycle() const { return mLastSentCycle.load(); }

private:
    static constexpr std::size_t kRecordBytes = 4;
    // Room for a flood of many cycles: the port keeps sending while the
    // sender's thread waits for the processor.
    static constexpr std::size_t kQueueBytes = 1 << 16;

    static int process(jack_nframes_t nframes, void* arg)
    {
        auto& self = *static_cast<MidiSource*>(arg);
        void* buffer = jack_port_get_buffer(self.mPort, nframes);
        jack_midi_clear_buffer(buffer);
        if (jack_port_connected(self.mPort) <= 0)
            return 0;
        unsigned char record[kRecordBytes];
        const std::size_t queued = jack_ringbuffer_read_space(self.mQueue) / kRecordBytes;
        for (std::size_t n = std::min<std::size_t>(queued, kMessagesPerCycle); n > 0; --n) {
            jack_ringbuffer_peek(self.mQueue, reinterpret_cast<char*>(record), kRecordBytes);
            if (jack_midi_event_write(buffer, 0, record + 1, record[0]) != 0)
                break;
            jack_ringbuffer_read_advance(self.mQueue, kRecordBytes);
            self.mLastSentCycle = jack_last_frame_time(self.mClient);
            self.mSent.fetch_add(1);
        }
        return 0;
    }

    jack_client_t* mClient = nullptr;
    jack_port_t* mPort = nullptr;
    jack_ringbuffer_t* mQueue = nullptr;
    std::atomic<int> mSent{0};
    std::atomic<jack_nframes_t> mLastSentCycle{0};
};

// A client of the test's process with one MIDI port that is plugged in and
// pulled out under the same full name: a keyboard (an output port) or a
// synthesizer (an input port) that goes and comes back. The client stays
// active throughout; only its port comes and goes.
class MidiPlug {
public:
    MidiPlug(const std::string& stem, JackPortFlags direction) : mDirection(direction)
    {
        mClient = openClient(uniqueName(stem));
        if (mClient && jack_activate(mClient) != 0)
            mClient = nullptr;
        if (mClient)
            mName = std::string(jack_get_client_name(mClient)) + ":" + kPortName;
    }
    ~MidiPlug()
    {
        if (mClient)
            leave(mClient, {mPort});
    }
    MidiPlug(const MidiPlug&) = delete;
    MidiPlug& operator=(const MidiPlug&) = delete;

    bool ok() const { return mClient != nullptr; }
    // "client:port", also while the port is out.
    const std::string& portName() const { return mName; }

    bool plugIn()
    {
        if (mClient && !mPort)
            mPort = jack_port_register(mClient, kPortName, JACK_DEFAULT_MIDI_TYPE, mDirection, 0);
        return mPort != nullptr;
    }
    // Out of the graph meanwhile: libjack walks the client's list of ports,
    // unlocked, in its notification thread when the server asks for
    // latencies, and the unregister frees the port's entry of that list.
    void pullOut()
    {
        if (!mPort)
            return;
        jack_deactivate(mClient);
        jack_port_unregister(mClient, mPort);
        mPort = nullptr;
        jack_activate(mClient);
    }

private:
    static constexpr char kPortName[] = "plug";
    jack_client_t* mClient = nullptr;
    jack_port_t* mPort = nullptr;
    JackPortFlags mDirection;
    std::string mName;
};

} // namespace JackTest
