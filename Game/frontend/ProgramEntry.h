#pragma once

// The program's entry: finds the resource folder, reads the configuration, runs the game.
int ProgramEntry();
