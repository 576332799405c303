#include "kit/RemoteConfig.h"

namespace UlmaroInternal {

// Out of line because the record's operations on its message index will live in this file.
RemoteConfig::RemoteConfig() = default;

}  // namespace UlmaroInternal
