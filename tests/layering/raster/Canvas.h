// A lower layer's header that reaches up into the layer above it.
#pragma once
#include "halftone/Dot.h"
