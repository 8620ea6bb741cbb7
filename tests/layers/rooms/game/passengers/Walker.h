#pragma once
#include "game/vehicles/Car.h"
