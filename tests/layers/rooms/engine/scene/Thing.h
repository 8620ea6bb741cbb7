#pragma once
#include "engine/time/Clock.h"
#include "Other.h"
