#pragma once
#include "engine/scene/Thing.h"
