#pragma once
// The UTF-8 helpers live in engine/core, where the settings store can use them too.
#include "engine/core/Utf8.h"
