#pragma once

#include <cstdio>

// A library error on standard output, where the user of a program without a
// window looks for the reason it is silent.
template <class LibraryError>
void PrintLibraryError(const LibraryError& error)
{
    std::printf("\n%s\n\n", error.getMessage().c_str());
}
