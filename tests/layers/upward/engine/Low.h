#pragma once
#include "game/High.h"
