/*
 * Starts the program through ProgramEntry, whose result becomes the exit code.
 */
#include "frontend/ProgramEntry.h"

int main() { return ProgramEntry(); }
