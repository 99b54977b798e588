// Demos on the command line: record a game's input, play it back in the
// window, or play it as fast as it goes and time every frame.
//
//   quarnel --record FILE     play, and keep every frame's input in FILE
//   quarnel --play FILE       play FILE back at the normal pace; Escape
//                             hands the game to the player
//   quarnel --timedemo FILE   play FILE back without pacing and print the
//                             frame times (--frame-times CSV also writes
//                             one line per frame; --frame-hashes FILE the
//                             hash of every presented picture)
//
// A recording saves to the folder as any game does, and the demo keeps the
// rooms and the save as they were when it began. Playing runs on in-memory
// copies of those (core/memory_files.h): a demo plays the same in any
// folder, and never reads or writes the rooms and the save there, not even
// after Escape has handed the game to the player.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "app/demo_file.h"

// The first line of a --frame-times file, by which it is known as one.
const char FRAME_TIMES_HEADER[] =
    "frame,ms,cpu_ms,mode,scrolling,files_written,burning_shots,enemies_in_room,lightning\n";

// The first line of a --frame-hashes file: then "frame,hash" with the hash
// of the window read back before the swap, in hexadecimal.
const char FRAME_HASHES_HEADER[] = "frame,hash\n";

enum DemoMode { DEMO_OFF, DEMO_RECORD, DEMO_PLAY, DEMO_TIMEDEMO };

// The demo options of the command line; other arguments are left alone.
// 0, or 2 after a usage line on standard error.
int demo_options(int argc, char *argv[]);

// Right after the options: whether the files --record and --frame-times
// are to write may be written (app/demo_target.h), so that a game is never
// played for a file that cannot be kept. 0, or -1 after one line on
// standard error (the process then exits with 2, having touched nothing).
int demo_check_outputs(void);

// Before start-up. Recording reads the rooms and the save it starts from;
// playing reads the demo and puts its files in memory. 0, or -1 after one
// line on standard error (the process then exits with 2, having written
// nothing).
int demo_begin(void);
// The run's clock starts again now: the browser starts the game behind its
// cover and lets it run at the player's click, which a timed run never waits for.
void demo_restart_clock(void);

// Around every frame of the loop (run_frame or run_frame_unseen).
void demo_frame_begin(void);
void demo_frame_end(void);

// Whether the frame loop waits out the rest of each 16 ms frame.
bool demo_paced(void);
// Whether paused frames are run without drawing and left out of the times.
bool demo_skips_paused(void);

// handle_events takes its events here: the live queue, or the demo's
// events of the current frame while one plays.
int demo_poll_event(SDL_Event *event);

// After the frame loop: a recording, kept in memory until now, is written
// with write_file_on_disk; a timed run prints its figures and writes its
// frame times. The process's exit code: 0, 1 when the recording or the frame
// times cannot be written, 3 when a timed run went out of step.
int demo_end(void);
// When the game ends before its first frame: a recording says in one line
// that there is nothing to keep, and why.
void demo_not_recorded(const char *why);

// Plays an already read demo (mode DEMO_PLAY or DEMO_TIMEDEMO), on its own
// files in memory: for tests that run frames themselves.
void demo_start_playback(const Demo &demo, DemoMode mode);
// Back to no demo, as at start-up: the options forgotten, a recording not
// finished dropped, the files in memory and the write log forgotten
// (stop_files_in_memory), frames not hashed.
void demo_stop(void);
DemoMode demo_mode(void);
// Frames played or recorded so far.
uint32_t demo_frames_done(void);
// The first checked frame whose world differed from the demo's, 0 if none.
uint32_t demo_desync_frame(void);
