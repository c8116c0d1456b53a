// Counts the calls of the global allocation functions, so a test can show that
// a stretch of code allocates nothing. A program gets the count by linking
// allocation_count.cpp, which replaces operator new and delete for the whole
// program.
#pragma once

// Calls of operator new (every form) since the program started.
long AllocationCount();
