#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// A growable run of bytes that state is written to and read back from. Values
// are plain host copies, which the state formats define as little-endian.
static_assert(std::endian::native == std::endian::little, "chunk values are little-endian host copies");

class ByteChunk {
public:
    int Size() const { return static_cast<int>(mBytes.size()); }
    uint8_t* GetBytes() { return mBytes.data(); }
    const uint8_t* GetBytes() const { return mBytes.data(); }

    // Appends n bytes and returns the new size.
    int PutBytes(const void* src, int n)
    {
        if (n > 0) {
            const std::size_t at = mBytes.size();
            mBytes.resize(at + static_cast<std::size_t>(n));
            std::memcpy(mBytes.data() + at, src, static_cast<std::size_t>(n));
        }
        return Size();
    }

    template <class T>
    int Put(const T* value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return PutBytes(value, static_cast<int>(sizeof(T)));
    }

    // Copies n bytes from pos and returns the position after them, or -1 when
    // they do not all lie inside the chunk (nothing is copied then).
    int GetBytes(void* dst, int n, int pos) const
    {
        // Compared as a difference so a huge n cannot overflow pos + n.
        if (pos < 0 || n < 0 || pos > Size() || n > Size() - pos)
            return -1;
        if (n > 0)
            std::memcpy(dst, mBytes.data() + pos, static_cast<std::size_t>(n));
        return pos + n;
    }

    template <class T>
    int Get(T* value, int pos) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return GetBytes(value, static_cast<int>(sizeof(T)), pos);
    }

    void Resize(int size) { mBytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0); }
    void Clear() { mBytes.clear(); }

private:
    std::vector<uint8_t> mBytes;
};
