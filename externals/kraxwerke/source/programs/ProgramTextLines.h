#pragma once

#include <cstddef>
#include <cstdio>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

// Reading program text files within their bounds, shared by the program
// reader and the configuration reader, which read the same files.
namespace Kraxwerke {

// Opens a program text file for reading: a regular file of at most
// File::kMaxFileBytes. Null for anything else, as for a file that cannot be
// opened; the caller closes the file.
std::FILE* openProgramTextFile(const std::string& path);

// The lines of a text, within File::kMaxLineBytes and File::kMaxFileBytes.
// Lines end at LF; a CR before it stays in the line.
class BoundedLineReader {
public:
    explicit BoundedLineReader(std::istream& in);

    // The next line, without its LF; false when no further line exists. A
    // line longer than File::kMaxLineBytes is read past and comes back empty
    // with tooLong set.
    bool next(std::string& line, bool& tooLong);
    // True once the input went on past File::kMaxFileBytes, where reading
    // stopped (a line cut there is dropped).
    bool overSize() const { return mOverSize; }

private:
    bool fill();

    std::istream& mIn;
    std::unique_ptr<char[]> mChunk;
    std::size_t mPos = 0;
    std::size_t mEnd = 0;
    std::size_t mTotal = 0;
    bool mOverSize = false;
};

// An input stream's buffer over an open file. It holds at most one byte
// itself: reads of a block go straight to the file.
class FileReadBuffer final : public std::streambuf {
public:
    explicit FileReadBuffer(std::FILE* file) : mFile(file) {}

private:
    int_type underflow() override;
    std::streamsize xsgetn(char* out, std::streamsize count) override;

    std::FILE* mFile;
    char mByte = 0;
};

} // namespace Kraxwerke
