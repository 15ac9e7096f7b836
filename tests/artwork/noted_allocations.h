// Every operator new of a test program that links noted_allocations.cpp is noted: the program
// defines NoteAllocation, which sees the size of each allocation on whatever thread makes it.
#pragma once

#include <cstddef>

void NoteAllocation(size_t size);
