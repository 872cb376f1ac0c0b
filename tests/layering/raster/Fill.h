// Reaching up through a relative name, beside a header of its own layer.
#pragma once
#include "Canvas.h"
#include "../frame/Entry.h"
