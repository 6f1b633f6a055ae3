#pragma once

#include "app_main.h"

#include <RtAudio.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// An audio library back end with the devices a test gives it and no sound
// behind them: it opens a stream as a device does, refusing a rate or
// channels the device does not have and writing back the buffer size the
// device decides, and records what was opened. It never calls the stream's
// callback.
class FakeAudioApi : public RtApi {
public:
    struct Device {
        std::string name;
        unsigned int inputs = 2;
        unsigned int outputs = 2;
        std::vector<unsigned int> rates{44100, 48000};
        unsigned int preferredRate = 48000;
        // Its input is in use by another program and refuses to open.
        bool inputBusy = false;
    };
    struct Opened {
        unsigned int device;
        bool input;
        unsigned int firstChannel;
        unsigned int channels;
        unsigned int rate;
        unsigned int bufferFrames;

        bool operator==(const Opened&) const = default;
        friend void PrintTo(const Opened& o, std::ostream* os)
        {
            *os << "{device " << o.device << (o.input ? " input" : " output") << ", channels " << o.firstChannel
                << "+" << o.channels << ", " << o.rate << " Hz, " << o.bufferFrames << " frames}";
        }
    };

    std::vector<Device> devices;
    // The buffer size the device runs whatever is asked, as a JACK server's
    // period; 0 runs the size asked.
    unsigned int deviceBufferFrames = 0;
    std::vector<Opened> opened;
    // The names of the devices opened, in the order of opened.
    std::vector<std::string> openedNames;
    // As JACK lists the program's own client among the devices while its
    // stream is open: its place among the devices, none when not listed.
    // Places after it move when the stream closes.
    std::optional<std::size_t> ownClientPlace;
    static constexpr char kOwnClient[] = "RtApiJack";
    // Runs once as the next stream opens, before the device is looked up:
    // the devices may change between the program's listing and its open.
    std::function<void(FakeAudioApi&)> beforeOpen;

    // The devices as the library sees them now.
    std::vector<Device> listed() const
    {
        std::vector<Device> now = devices;
        if (ownClientPlace && stream_.state != STREAM_CLOSED)
            now.insert(now.begin() + static_cast<std::ptrdiff_t>(std::min(*ownClientPlace, now.size())),
                       Device{.name = kOwnClient});
        return now;
    }

    RtAudio::Api getCurrentApi() override { return RtAudio::RTAUDIO_DUMMY; }
    unsigned int getDeviceCount() override { return static_cast<unsigned int>(listed().size()); }
    RtAudio::DeviceInfo getDeviceInfo(unsigned int device) override
    {
        const std::vector<Device> now = listed();
        if (device >= now.size())
            throw RtAudioError("FakeAudioApi: device ID is invalid!", RtAudioError::INVALID_USE);
        const Device& d = now[device];
        RtAudio::DeviceInfo info;
        info.probed = true;
        info.name = d.name;
        info.inputChannels = d.inputs;
        info.outputChannels = d.outputs;
        info.duplexChannels = std::min(d.inputs, d.outputs);
        info.isDefaultInput = info.isDefaultOutput = device == 0;
        info.sampleRates = d.rates;
        info.preferredSampleRate = d.preferredRate;
        info.nativeFormats = RTAUDIO_FLOAT64;
        return info;
    }
    void startStream() override { stream_.state = STREAM_RUNNING; }
    void stopStream() override { stream_.state = STREAM_STOPPED; }
    void abortStream() override { stream_.state = STREAM_STOPPED; }
    void closeStream() override { stream_.state = STREAM_CLOSED; }

protected:
    bool probeDeviceOpen(unsigned int device, StreamMode mode, unsigned int channels, unsigned int firstChannel,
                         unsigned int sampleRate, RtAudioFormat /*format*/, unsigned int* bufferSize,
                         RtAudio::StreamOptions* /*options*/) override
    {
        if (beforeOpen)
            std::exchange(beforeOpen, nullptr)(*this);
        const std::vector<Device> now = listed();
        if (device >= now.size()) {
            errorText_ = "FakeAudioApi: device ID is invalid!";
            return FAILURE;
        }
        const Device& d = now[device];
        const bool input = mode == INPUT;
        if (std::find(d.rates.begin(), d.rates.end(), sampleRate) == d.rates.end()) {
            errorText_ = "FakeAudioApi: \"" + d.name + "\" does not run " + std::to_string(sampleRate) + " Hz";
            return FAILURE;
        }
        if (input && d.inputBusy) {
            errorText_ = "FakeAudioApi: the input of \"" + d.name + "\" is busy";
            return FAILURE;
        }
        if (firstChannel + channels > (input ? d.inputs : d.outputs)) {
            errorText_ = "FakeAudioApi: \"" + d.name + "\" has too few channels";
            return FAILURE;
        }
        if (deviceBufferFrames != 0)
            *bufferSize = deviceBufferFrames;
        stream_.mode = input && stream_.mode == OUTPUT ? DUPLEX : mode;
        stream_.sampleRate = sampleRate;
        stream_.bufferSize = *bufferSize;
        opened.push_back({device, input, firstChannel, channels, sampleRate, *bufferSize});
        openedNames.push_back(d.name);
        return SUCCESS;
    }
};

// Puts a fake back end into an audio object of the library, which owns it
// from then on.
struct FakeAudioAccess : RtAudio {
    static FakeAudioApi& install(RtAudio& audio)
    {
        RtApi*& api = audio.*(&FakeAudioAccess::rtapi_);
        delete api;
        auto* fake = new FakeAudioApi();
        api = fake;
        return *fake;
    }
};

// gDAC on a fake back end with the devices, listed as a probe lists them.
inline FakeAudioApi& installFakeAudio(std::vector<FakeAudioApi::Device> devices)
{
    delete gDAC;
    // A back end compiled in, whose construction asks no system: the dummy
    // is not, and its stand-in would probe every other.
    gDAC = new RtAudio(RtAudio::UNIX_JACK);
    FakeAudioApi& fake = FakeAudioAccess::install(*gDAC);
    fake.devices = std::move(devices);
    ProbeAudioIO();
    return fake;
}
