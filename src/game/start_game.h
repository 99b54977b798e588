// Starting play from the title menu: the saved game or a new one.
#pragma once

// Resumes a living game left with Escape, or loads the save (a new game when
// there is none) and reads the player's room; -1 after its own line.
int start_saved_game(void);
// The part of it after the object list is loaded: builds the world and
// reads the player's room (an empty room when it has no file).
void start_loaded_game(void);

// Builds the default world and reads the first room; -1 when it is missing.
int start_new_game(void);
