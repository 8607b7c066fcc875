#pragma once
// The machine's clock turned into the portal's local time (see Now in DateTime.h).
#include "DateTime.h"

#include <cstdint>

// The local time, in the portal's zone, of an instant given in milliseconds since 1970-01-01 UTC.
TDateTime HoraLocalDeUtc(int64_t msUtc);
