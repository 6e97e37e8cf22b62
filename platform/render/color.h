#pragma once
// Colours are plain values below every drawing layer; this path stays for
// the code that still names it.

#include "platform/math/color.h"
