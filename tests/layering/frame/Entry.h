// The top layer may include any layer below it.
#pragma once
#include "halftone/Dot.h"
#include "raster/Fill.h"
