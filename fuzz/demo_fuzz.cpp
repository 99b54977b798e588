// Arbitrary bytes as a demo file. The reader must refuse them with a reason
// or accept them whole: an accepted demo encodes back to the same bytes
// (an older version, as a current demo that reads back the same),
// reads the same from a file, and its events make the SDL events they
// came from. The files it carries must be game files only (the save, or a
// room by the very name the game opens) no larger than the game reads, and
// once in memory the game must read exactly them: each reads back as
// carried, a room reads as a room, and a name the demo does not carry is
// absent even where the folder has a file by that name; the writes that
// failed in the recording fail again, the others go through. Any crash,
// sanitizer report or mismatch is a finding.
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../fuzz/scratch_dir.h"
#include "app/demo_file.h"
#include "core/file_read.h"
#include "core/memory_files.h"
#include "objects/save_file.h"
#include "rooms/room.h"

namespace {

// Files on disk that a demo's game must never see unless the demo carries
// files by these names.
const char DECOY_ROOM[] = "maps/room0_0.bin";
const std::string DECOY_BYTES = "a room on disk";

[[noreturn]] void finding(const std::string &what)
{
    fprintf(stderr, "demo_fuzz: %s\n", what.c_str());
    abort();
}

// "-"? then "0" or a digit 1-9 and more digits.
bool is_coordinate(const std::string &s)
{
    size_t at = s.size() > 1 && s[0] == '-' ? 1 : 0;
    if (at == s.size() || (s[at] == '0' && s.size() > at + 1) || (at == 1 && s == "-0"))
        return false;
    for (size_t i = at; i < s.size(); i++)
        if (!isdigit((unsigned char)s[i]))
            return false;
    return true;
}

// Written apart from the game's own rule: the room names room_file_name
// makes, and the save. The coordinates' range is left to the reader.
size_t allowed_size(const std::string &name)
{
    if (name == SAVE_FILE_NAME)
        return (size_t)MAX_SAVE_BYTES;
    const std::string head = "maps/room", tail = ".bin";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        finding("a file that is neither a room nor the save: " + name);
    std::string middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    size_t bar = middle.find('_');
    if (bar == std::string::npos || !is_coordinate(middle.substr(0, bar)) || !is_coordinate(middle.substr(bar + 1)))
        finding("a room name the game never opens: " + name);
    return ROOM_FILE_SIZE;
}

// A file as the game reads it, "" when it cannot be read.
std::string read_as_the_game(const char *name, int &failure)
{
    std::vector<unsigned char> bytes;
    failure = read_whole_file(name, 1u << 20, bytes);
    return std::string(bytes.begin(), bytes.end());
}

void check_files(const Demo &demo)
{
    std::map<std::string, std::string> files;
    for (const DemoFile &f : demo.files) {
        if (f.bytes.size() > allowed_size(f.name))
            finding(f.name + " is larger than the game reads");
        if (!files.emplace(f.name, f.bytes).second)
            finding(f.name + " is carried twice");
    }
    start_files_in_memory(files, demo_may_carry, demo.failed_writes);
    for (const auto &f : files) {
        int failure;
        if (read_as_the_game(f.first.c_str(), failure) != f.second || failure != 0)
            finding(f.first + " does not read back as carried");
        int32_t x, y;
        Room room;
        if (f.first != SAVE_FILE_NAME &&
            (!parse_room_file_name(f.first, x, y) || read_room(room, x, y) != 0 || room.x != x || room.y != y))
            finding(f.first + " does not read as its room");
    }
    for (const char *name : {DECOY_ROOM, SAVE_FILE_NAME}) {
        if (files.count(name) != 0)
            continue;
        int failure;
        read_as_the_game(name, failure);
        if (failure != ENOENT)
            finding(std::string(name) + " is not carried but was read from the folder");
    }
    // The game's writes fail where the recording's did, and only there.
    start_write_log();
    uint32_t writes = demo.failed_writes.empty() ? 1 : demo.failed_writes.back().write + 1;
    size_t next = 0;
    for (uint32_t w = 1; w <= writes && w <= 64; w++) {
        errno = 0;
        int result = write_file_safely(SAVE_FILE_NAME, "save", 4);
        bool fails = next < demo.failed_writes.size() && demo.failed_writes[next].write == w;
        if (fails && (result != demo.failed_writes[next].result || errno != demo.failed_writes[next].error))
            finding("write " + std::to_string(w) + " did not fail as recorded");
        if (!fails && result != 0)
            finding("write " + std::to_string(w) + " failed but was not recorded to");
        next += fails ? 1 : 0;
    }
    stop_files_in_memory();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    enter_scratch_dir(argc, argv, "demo-fuzz");
    FILE *f;
    for (const char *name : {DECOY_ROOM, SAVE_FILE_NAME}) {
        if ((f = fopen(name, "wb")) == NULL || fwrite(DECOY_BYTES.data(), 1, DECOY_BYTES.size(), f) != DECOY_BYTES.size() ||
            fclose(f) != 0)
            finding("cannot write the decoy files");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Demo demo;
    std::string why;
    bool ok = decode_demo(data, size, demo, why);
    if (!ok) {
        if (why.empty() || why.find('\n') != std::string::npos)
            finding("refused without a one-line reason");
        return 0;
    }
    if (demo.first_event.back() != demo.events.size() ||
        demo.checkpoints.size() != demo.frames() / DEMO_CHECKPOINT_FRAMES + 1)
        finding("an accepted demo does not hold together");
    // A demo of the current version encodes back to its very bytes; an
    // older one, which the game still plays, encodes as the current version
    // and must then read back to the same demo.
    std::string again = encode_demo(demo);
    uint32_t version = size >= 12 ? (uint32_t)data[8] | (uint32_t)data[9] << 8 |
                                        (uint32_t)data[10] << 16 | (uint32_t)data[11] << 24
                                  : 0;
    if (version == DEMO_VERSION) {
        if (again.size() != size || memcmp(again.data(), data, size) != 0)
            finding("an accepted demo does not encode back to its bytes");
    } else {
        Demo current;
        if (!decode_demo((const uint8_t *)again.data(), again.size(), current, why) ||
            encode_demo(current) != again)
            finding("an older demo does not encode as a current one that reads back the same");
    }
    for (const DemoEvent &e : demo.events) {
        DemoEvent back;
        if (!demo_event_from_sdl(demo_event_to_sdl(e), back) || memcmp(&back, &e, sizeof e) != 0)
            finding("an event does not survive the way through SDL");
    }
    check_files(demo);

    // The same bytes from a file.
    FILE *f = fopen("input.demo", "wb");
    if (f == NULL || fwrite(data, 1, size, f) != size || fclose(f) != 0)
        finding("cannot write the scratch file");
    Demo from_file;
    if (read_demo("input.demo", from_file) != 0 || encode_demo(from_file) != again)
        finding("read_demo differs from decode_demo");
    return 0;
}
