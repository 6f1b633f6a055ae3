/*
 * Hands out one shared chord table, constructed thread-safely on first call.
 */
#include "ChordProvider.h"

namespace Kraxwerke {

ChordProvider& ChordProvider::GetInstance()
{
    static ChordProvider instance;
    return instance;
}

} // namespace Kraxwerke
