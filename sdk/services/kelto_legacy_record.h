#pragma once
// Moved to the public headers; kept so that the modules' includes stay.
#include "kelto/legacy_record.h"
