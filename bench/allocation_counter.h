#pragma once
// Counts the heap allocations of the whole benchmark program: the global
// operator new is replaced in allocation_counter.cpp.

namespace bench {

long AllocationCount();

}  // namespace bench
