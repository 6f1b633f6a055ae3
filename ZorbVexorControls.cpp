#include "ZorbVexorControls.h"

std::uint64_t IKxPlayButton::pack(int note, int kind)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(kind)) << 32 | static_cast<std::uint32_t>(note);
}

IKxPlayButton::Request IKxPlayButton::unpack(std::uint64_t word)
{
    return {static_cast<int>(static_cast<std::uint32_t>(word)), static_cast<int>(static_cast<std::uint32_t>(word >> 32))};
}

void IKxPlayButton::request(int note, int kind)
{
    mRequest.store(pack(note, kind), std::memory_order_release);
}

IKxPlayButton::Request IKxPlayButton::take()
{
    const Request r = unpack(mRequest.exchange(0, std::memory_order_acq_rel));
    if (r.note <= 0)
        return {0, kRequestNone};
    return r;
}
