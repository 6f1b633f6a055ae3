#pragma once

// Defaults that belong to units not yet in the library. The program record
// needs them now; each namespace moves into its unit's class, under the same
// names, when that unit arrives.

namespace Kraxwerke {

} // namespace Kraxwerke
