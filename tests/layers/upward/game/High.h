#pragma once
#include "engine/Low.h"
#include <vector>
