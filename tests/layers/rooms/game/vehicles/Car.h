#pragma once
#include "game/passengers/Walker.h"
