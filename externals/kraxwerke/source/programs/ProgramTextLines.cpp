/*
 * Reads program text with fixed limits on file size and line length, so memory use stays bounded
 * whatever the input holds. A file is first opened and measured, FileReadBuffer lets a stream read
 * from the C file, and BoundedLineReader cuts the stream into lines. next looks for line ends in
 * the current chunk and calls fill when it is used up.
 */
#include "ProgramTextLines.h"

#include "ProgramFile.h"
#include "RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace Kraxwerke {

namespace {
constexpr std::size_t kReadChunk = std::size_t{64} << 10;
} // namespace

std::FILE* openProgramTextFile(const std::string& path)
{
    std::FILE* file = openRegularFile(path);
    if (file == nullptr)
        return nullptr;
    // Refused before a byte is read: a huge file costs nothing.
    struct stat info {};
    // Measures the open file itself, not the path. A file of exactly the limit passes.
    if (::fstat(::fileno(file), &info) != 0 || static_cast<std::uintmax_t>(info.st_size) > File::kMaxFileBytes) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

BoundedLineReader::BoundedLineReader(std::istream& in)
    : mIn(in)
    , mChunk(std::make_unique_for_overwrite<char[]>(kReadChunk))
{
}

bool BoundedLineReader::next(std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
        // At the end, a last line without a newline still counts, but a text over the size limit
        // loses its unfinished line.
        if (mPos == mEnd && !fill())
            return any && !mOverSize;
        const char* start = mChunk.get() + mPos;
        const std::size_t avail = mEnd - mPos;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
        const std::size_t take = lf ? static_cast<std::size_t>(lf - start) : avail;
        if (!tooLong) {
            // An overlong line is dropped but still read to its newline, so the next call starts
            // on a fresh line. The caller gets true with tooLong set and an empty line.
            if (line.size() + take > File::kMaxLineBytes) {
                tooLong = true;
                line.clear();
            } else {
                line.append(start, take);
            }
        }
        any = true;
        mPos += lf ? take + 1 : take;
        if (lf)
            return true;
    }
}

bool BoundedLineReader::fill()
{
    if (mTotal >= File::kMaxFileBytes) {
        // One byte more tells a text of exactly the bound from a longer one.
        mOverSize = mIn.peek() != std::istream::traits_type::eof();
        return false;
    }
    const auto want = static_cast<std::streamsize>(std::min(kReadChunk, File::kMaxFileBytes - mTotal));
    // The stream turns a read error (a folder, say) into its end.
    mIn.read(mChunk.get(), want);
    // A short read marks the stream as failed yet may have delivered bytes, so the count decides.
    const std::streamsize got = mIn.gcount();
    if (got <= 0)
        return false;
    mPos = 0;
    mEnd = static_cast<std::size_t>(got);
    mTotal += mEnd;
    return true;
}

FileReadBuffer::int_type FileReadBuffer::underflow()
{
    if (std::fread(&mByte, 1, 1, mFile) != 1)
        return traits_type::eof();
    // Holds a single byte, so a peek takes no more than that from the file.
    setg(&mByte, &mByte, &mByte + 1);
    return traits_type::to_int_type(mByte);
}

std::streamsize FileReadBuffer::xsgetn(char* out, std::streamsize count)
{
    std::streamsize taken = 0;
    // A byte already peeked must go out first, or it would be lost: with one waiting, a request
    // for 4 reads 3 from the file.
    if (count > 0 && gptr() < egptr()) {
        *out = *gptr();
        gbump(1);
        taken = 1;
    }
    if (count > taken)
        taken += static_cast<std::streamsize>(std::fread(out + taken, 1, static_cast<std::size_t>(count - taken), mFile));
    return taken;
}

} // namespace Kraxwerke
