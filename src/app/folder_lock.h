// One game per play folder. Two games in one folder undo each other: each
// writes back the rooms and the save it read over what the other wrote.
#pragma once

// The lock's file in the play folder. The launcher takes the same lock
// while it refreshes the folder.
const char *const FOLDER_LOCK_FILE = ".quarnel.lock";

// Takes the lock of the play folder (the working directory) for the rest of
// the process; the kernel lets go of it however the process ends. 0, also
// in a folder where no lock can be made because nothing may be written
// there; -1 after one line on stderr naming the folder when another game
// holds the lock or something other than a plain file has its name.
int lock_play_folder(void);
// Lets go of the lock (the end of the process does it otherwise).
void unlock_play_folder(void);
