// Includes that point down or out of the tree.
#pragma once
#include <vector>
#include "raster/Canvas.h"
