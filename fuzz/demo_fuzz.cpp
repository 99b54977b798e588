// Arbitrary bytes as a demo file. The reader must refuse them with a reason
// or accept them whole: an accepted demo encodes back to the same bytes,
// reads the same from a file, and its events make the SDL events they
// came from. The files it carries must be game files only (the save, or a
// room by the very name the game opens) no larger than the game reads, and
// once in memory the game must read exactly them: each reads back as
// carried, a room reads as a room, and a name the demo does not carry is
// absent even where the folder has a file by that name. Any crash,
// sanitizer report or mismatch is a finding.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "../fuzz/scratch_dir.h"
#include "app/demo_file.h"
#include "core/memory_files.h"
#include "objects/save_file.h"
#include "world/room.h"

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

std::string read_all(int fd)
{
    std::string bytes;
    char chunk[4096];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, (size_t)n);
    close(fd);
    return bytes;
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
    start_files_in_memory(files, demo_may_carry);
    for (const auto &f : files) {
        int fd = open_kept(f.first.c_str(), O_RDONLY);
        if (fd < 0 || read_all(fd) != f.second)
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
        errno = 0;
        if (open_kept(name, O_RDONLY) >= 0 || errno != ENOENT)
            finding(std::string(name) + " is not carried but was read from the folder");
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
    std::string again = encode_demo(demo);
    if (again.size() != size || memcmp(again.data(), data, size) != 0)
        finding("an accepted demo does not encode back to its bytes");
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
