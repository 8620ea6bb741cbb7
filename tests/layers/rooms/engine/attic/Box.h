#pragma once
#include "engine/time/Clock.h"
