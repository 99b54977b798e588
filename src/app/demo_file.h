// The demo file: the rooms and the save a game started from, then every
// frame's input from start-up, with checks that a replay goes the same way.
//
// Layout, integers little-endian:
//   "QRNLDEMO"  u32 version (3)  u32 frames  u32 files
//   per file:   u16 name length, the name, u32 size, the bytes: every
//               maps/roomX_Y.bin by name, then objects.bin, as they were
//               when the recording began (a room file holds the 788 bytes
//               the game reads of it); a file not listed was absent
//   the options in force when the recording began: u8 game speed, u8
//               assists (1: half health on a continue, 2: no harm), then
//               per play key (PlayAction's order) two u16 keys, 0 for none
//               (a version 2 demo has none of this: it plays with the
//               defaults)
//   per frame:  u16 events, the events in the order handle_events took
//               them, then u64 world_hash() after the frame when the frame
//               number (from 1) is a multiple of DEMO_CHECKPOINT_FRAMES
//   per write of the game's that failed on disk while recording (a save, a
//               room): u32 its number (from 1, among the game's writes),
//               i32 its result (WRITE_FAILED, WRITE_READ_ONLY,
//               WRITE_NOT_A_FILE), i32 its errno (0 but for WRITE_FAILED);
//               then u32 how many
//   "QEND"      u64 world_hash() after the last frame
// Events: u8 type, then for a key (down or up) u16 key symbol, for
// motion u16 x, u16 y, for a button (down or up) u8 button, u16 x, u16 y,
// for quit and for the window's lost focus (which pauses play) nothing. Types and keys are SDL 1.2's desktop numbers on every
// platform (the browser's SDL numbers them otherwise), so that a demo
// recorded in one plays in the other.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/key_numbers.h"
#include "core/play_options.h"
#include "core/safe_write.h"

const char DEMO_MAGIC[] = "QRNLDEMO";
const char DEMO_END_MARK[] = "QEND";
const uint32_t DEMO_VERSION = 3;
// The first version that holds rooms, played with the default options.
const uint32_t DEMO_VERSION_WITHOUT_OPTIONS = 2;
const int DEMO_CHECKPOINT_FRAMES = 60;
// Far above an hour of play (about 200 KiB); anything bigger is not ours.
const size_t DEMO_MAX_BYTES = 64u * 1024u * 1024u;
// Offset of the frame count, patched when a recording ends.
const long DEMO_FRAMES_OFFSET = 12;

// The file's event types and the end of its key numbers.
enum DemoEventType : uint8_t {
    DEMO_FOCUS_LOST = 1,
    DEMO_KEY_DOWN = 2,
    DEMO_KEY_UP = 3,
    DEMO_MOTION = 4,
    DEMO_BUTTON_DOWN = 5,
    DEMO_BUTTON_UP = 6,
    DEMO_QUIT = 12,
};
const uint16_t DEMO_KEY_LIMIT = KEY_NUMBER_LIMIT;

// An event as the file numbers it.
struct DemoEvent {
    uint8_t type;
    uint8_t button;
    uint16_t sym;
    uint16_t x, y;
};

// A file of the folder the demo was recorded in.
struct DemoFile {
    std::string name;
    std::string bytes;
};

struct Demo {
    std::vector<DemoFile> files;
    // The options it was recorded with, which its replay plays with.
    PlayOptions options;
    // Frame f (from 0) has events[first_event[f] .. first_event[f + 1]).
    std::vector<uint32_t> first_event{0};
    std::vector<DemoEvent> events;
    // The hashes after frames 60, 120, ... and, last, after the last frame.
    std::vector<uint64_t> checkpoints;
    // The writes that failed while recording, which the replay fails too.
    std::vector<WriteFailure> failed_writes;

    uint32_t frames() const { return (uint32_t)first_event.size() - 1; }
};

// Whether frame (counted from 1) of a demo of `frames` frames is checked.
bool is_checkpoint_frame(uint32_t frame, uint32_t frames);
// The index in Demo::checkpoints of a checked frame.
size_t checkpoint_index(uint32_t frame, uint32_t frames);

// The events handle_events acts on; false for the others.
bool demo_event_from_sdl(const SDL_Event &in, DemoEvent &out);
SDL_Event demo_event_to_sdl(const DemoEvent &in);

// Bytes of the parts of a demo, for a writer that streams them.
std::string encode_demo_header(const std::vector<DemoFile> &files, uint32_t frames, const PlayOptions &options);
std::string encode_demo_frame(const DemoEvent *events, size_t count, bool checkpoint, uint64_t hash);
std::string encode_demo_end(const std::vector<WriteFailure> &failed_writes, uint64_t hash);
std::string encode_demo(const Demo &demo);

// Parses a whole demo file's bytes. false with a short reason (no path, no
// newline) for bytes that are not a sound demo.
bool decode_demo(const unsigned char *data, size_t size, Demo &demo, std::string &why);

// Reads and parses path; -1 after one line on standard error naming it.
int read_demo(const char *path, Demo &demo);

// The most bytes a demo may hold under name: a room file's 788 or the
// save's 1 MiB. -1 for any other name: only "objects.bin" and the room
// names room_file_name writes ("maps/room3_-1.bin") are game files.
long demo_file_limit(const std::string &name);
// Whether a demo would carry name when it exists: the save or a room.
bool demo_may_carry(const std::string &name);

// The files a game reads, from the working directory: every room file of
// maps/ (by name), then objects.bin, when they are there. false with a
// short reason (naming the file) when one of them cannot be held in a demo:
// it cannot be read, is not a plain file, or is too large.
bool read_game_files(std::vector<DemoFile> &files, std::string &why);
