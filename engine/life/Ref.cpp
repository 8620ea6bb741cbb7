/*
 * Keeps Life tokens in pool memory, returned without a destructor call.
 */
#include "engine/life/Ref.h"

#include <new>

#include "engine/life/Pool.h"

namespace ft {

Life* newLife() { return new (poolAllocate(sizeof(Life))) Life{}; }

void freeLife(Life* l) { poolFree(l, sizeof(Life)); }

}  // namespace ft
