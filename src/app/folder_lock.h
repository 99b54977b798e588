// One game per play folder. Two games in one folder undo each other: each
// writes back the rooms and the save it read over what the other wrote.
// The launcher takes the same lock, on the folder itself, while it
// refreshes the folder.
#pragma once

// Takes the lock of the play folder (the working directory) for the rest of
// the process; the kernel lets go of it however the process ends. 0, also
// in a folder that cannot be locked where the game may write nothing (not
// the folder, not maps/); -1 after one line on stderr naming the folder
// when another game holds the lock or the folder cannot be locked.
int lock_play_folder(void);
// Lets go of the lock (the end of the process does it otherwise).
void unlock_play_folder(void);
