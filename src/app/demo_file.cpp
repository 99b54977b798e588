/*
 * Turns a demo into bytes and back, and gathers the game files a recording starts from. The layout
 * is a header with files and options, then the frames with a world hash after every checkpoint
 * interval, then the failed writes, their count, an end mark and the last hash. Encoding runs
 * front to back, while decoding finds the failed writes from the end first, because they bound the
 * frames. Decoding goes through one bounds-checked cursor and refuses a demo with a reason in
 * words. Encoder and decoder must change together, as the frames and options carry no field names
 * or sizes.
 */
#include "app/demo_file.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "app/key_numbers.h"
#include "app/platform.h"
#include "core/file_read.h"
#include "core/terminal_text.h"
#include "objects/save_file.h"
#include "rooms/room.h"

// The last frame counts even when it is off the interval: a run of 150 frames is checked at 60,
// 120 and 150.
bool is_checkpoint_frame(uint32_t frame, uint32_t frames)
{
    return frame == frames || frame % DEMO_CHECKPOINT_FRAMES == 0;
}

// Expects a frame for which is_checkpoint_frame holds. In a run of 150 frames, frame 60 gives 0,
// frame 120 gives 1 and frame 150 gives 150 / 60 = 2, the slot after the multiples.
size_t checkpoint_index(uint32_t frame, uint32_t frames)
{
    // The end mark's hash comes after those of the multiples of 60.
    return frame % DEMO_CHECKPOINT_FRAMES == 0 ? frame / DEMO_CHECKPOINT_FRAMES - 1
                                               : frames / DEMO_CHECKPOINT_FRAMES;
}

// Keeps just the fields the demo stores. On false the caller must drop out, which by then has a
// type set all the same.
bool demo_event_from_sdl(const SDL_Event &in, DemoEvent &out)
{
    out = DemoEvent();
    switch (in.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.type = in.type == SDL_KEYDOWN ? DEMO_KEY_DOWN : DEMO_KEY_UP;
        out.sym = key_to_file(in.key.keysym.sym);
        return true;
    case SDL_MOUSEMOTION:
        out.type = DEMO_MOTION;
        out.x = (uint16_t)in.motion.x;
        out.y = (uint16_t)in.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = in.type == SDL_MOUSEBUTTONDOWN ? DEMO_BUTTON_DOWN : DEMO_BUTTON_UP;
        out.button = in.button.button;
        out.x = (uint16_t)in.button.x;
        out.y = (uint16_t)in.button.y;
        return true;
    case SDL_QUIT:
        out.type = DEMO_QUIT;
        return true;
    default:
        // The type is filled in before the test, so it means something only if window_focus_lost
        // agrees that this event is a loss of focus.
        out.type = DEMO_FOCUS_LOST;
        return window_focus_lost(in);
    }
}

// The reverse of demo_event_from_sdl. Fields a demo does not carry, such as key modifiers and
// relative motion, stay zero from the memset, so code that handles played events cannot rely on
// them.
SDL_Event demo_event_to_sdl(const DemoEvent &in)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    switch (in.type) {
    case DEMO_KEY_DOWN:
    case DEMO_KEY_UP:
        e.type = in.type == DEMO_KEY_DOWN ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = in.type == DEMO_KEY_DOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = (SDLKey)key_from_file(in.sym);
        break;
    case DEMO_MOTION:
        e.type = SDL_MOUSEMOTION;
        e.motion.x = in.x;
        e.motion.y = in.y;
        break;
    case DEMO_BUTTON_DOWN:
    case DEMO_BUTTON_UP:
        e.type = in.type == DEMO_BUTTON_DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.state = in.type == DEMO_BUTTON_DOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.button = in.button;
        e.button.x = in.x;
        e.button.y = in.y;
        break;
    case DEMO_QUIT:
        e.type = SDL_QUIT;
        break;
    case DEMO_FOCUS_LOST:
        // SDL 1.2 reports lost keyboard focus as an active event with gain 0 and the input focus
        // bit in state.
        e.type = SDL_ACTIVEEVENT;
        e.active.gain = 0;
        e.active.state = SDL_APPINPUTFOCUS;
        break;
    default:
        break;
    }
    return e;
}

static void put8(std::string &out, uint8_t v) { out.push_back((char)v); }

// Low byte first, whatever the machine's own order: 0x1234 is written as 34 12. The wider writers
// build on this one, low half first, which is the order Reader expects.
static void put16(std::string &out, uint16_t v)
{
    put8(out, (uint8_t)v);
    put8(out, (uint8_t)(v >> 8));
}

static void put32(std::string &out, uint32_t v)
{
    put16(out, (uint16_t)v);
    put16(out, (uint16_t)(v >> 16));
}

static void put64(std::string &out, uint64_t v)
{
    put32(out, (uint32_t)v);
    put32(out, (uint32_t)(v >> 32));
}

// Bits of one byte in the file, so both together are 3. read_options refuses anything above that,
// so a new bit has to be added there as well.
enum DemoAssist : uint8_t { ASSIST_HALF_HEALTH = 1, ASSIST_NO_HARM = 2 };

static void put_options(std::string &out, const PlayOptions &options)
{
    put8(out, (uint8_t)options.speed);
    put8(out, (uint8_t)((options.half_health_continue ? ASSIST_HALF_HEALTH : 0) |
                        (options.no_harm ? ASSIST_NO_HARM : 0)));
    // No count is written: the shape of the bindings array is the format, and read_options walks
    // it in the same order. Changing the number of bindings changes the layout of the file. An
    // unbound slot is stored as 0.
    for (const auto &keys : options.keys.keys)
        for (int32_t key : keys)
            put16(out, key == NO_KEY ? 0 : key_to_file(key));
}

// The frame count stands ahead of the frames, so it must be final when this is called.
std::string encode_demo_header(const std::vector<DemoFile> &files, uint32_t frames, const PlayOptions &options)
{
    std::string out(DEMO_MAGIC, 8);
    put32(out, DEMO_VERSION);
    put32(out, frames);
    put32(out, (uint32_t)files.size());
    for (const DemoFile &f : files) {
        put16(out, (uint16_t)f.name.size());
        out += f.name;
        put32(out, (uint32_t)f.bytes.size());
        out += f.bytes;
    }
    put_options(out, options);
    return out;
}

// An empty frame is 2 bytes, the bare count, and decode_demo relies on that minimum. A frame with
// one key event takes 2 + 1 + 2 = 5 bytes. The count field has 16 bits, so a frame may hold at
// most 65535 events.
std::string encode_demo_frame(const DemoEvent *events, size_t count, bool checkpoint, uint64_t hash)
{
    std::string out;
    put16(out, (uint16_t)count);
    for (size_t i = 0; i < count; i++) {
        const DemoEvent &e = events[i];
        put8(out, e.type);
        switch (e.type) {
        case DEMO_KEY_DOWN:
        case DEMO_KEY_UP:
            put16(out, e.sym);
            break;
        case DEMO_BUTTON_DOWN:
        case DEMO_BUTTON_UP:
            put8(out, e.button);
            put16(out, e.x);
            put16(out, e.y);
            break;
        case DEMO_MOTION:
            put16(out, e.x);
            put16(out, e.y);
            break;
        default:
            break;
        }
    }
    if (checkpoint)
        put64(out, hash);
    return out;
}

std::string encode_demo_end(const std::vector<WriteFailure> &failed_writes, uint64_t hash)
{
    std::string out;
    for (const WriteFailure &f : failed_writes) {
        put32(out, f.write);
        put32(out, (uint32_t)f.result);
        put32(out, (uint32_t)f.error);
    }
    // The count follows its list so that a reader coming from the end of the file can step back
    // over the entries.
    put32(out, (uint32_t)failed_writes.size());
    out.append(DEMO_END_MARK, 4);
    put64(out, hash);
    return out;
}

std::string encode_demo(const Demo &demo)
{
    uint32_t frames = demo.frames();
    std::string out = encode_demo_header(demo.files, frames, demo.options);
    for (uint32_t f = 0; f < frames; f++) {
        uint32_t n = f + 1;
        // Not is_checkpoint_frame: a last frame off the interval gets no hash here, since
        // encode_demo_end writes that one. With 150 frames, hashes follow frames 60 and 120 and
        // the third stands behind the end mark.
        bool check = n % DEMO_CHECKPOINT_FRAMES == 0;
        uint64_t hash = check ? demo.checkpoints[checkpoint_index(n, frames)] : 0;
        // The events of frame n lie between two neighbouring entries of first_event, so that list
        // needs one entry more than there are frames.
        out += encode_demo_frame(demo.events.data() + demo.first_event[f],
                                 demo.first_event[f + 1] - demo.first_event[f], check, hash);
    }
    out += encode_demo_end(demo.failed_writes, demo.checkpoints.empty() ? 0 : demo.checkpoints.back());
    return out;
}

namespace {

// Reads little-endian values; every read past the end sets `short_read`.
struct Reader {
    // at must not exceed size at the start; take keeps it so. The flag stays set once raised, and
    // later reads give 0 without moving, so a caller may read several values and test it once.
    const unsigned char *data;
    size_t size, at;
    bool short_read;

    bool take(size_t n)
    {
        // Subtracting keeps the test right for a huge n, where at + n could wrap around.
        if (short_read || size - at < n) {
            short_read = true;
            return false;
        }
        at += n;
        return true;
    }
    uint8_t u8()
    {
        return take(1) ? data[at - 1] : 0;
    }
    uint16_t u16()
    {
        if (!take(2))
            return 0;
        return (uint16_t)(data[at - 2] | data[at - 1] << 8);
    }
    uint32_t u32()
    {
        // Read in a statement of its own, because the order in which the two operands of | are
        // evaluated is not fixed and the low half must come first.
        uint32_t lo = u16();
        return lo | (uint32_t)u16() << 16;
    }
    uint64_t u64()
    {
        uint64_t lo = u32();
        return lo | (uint64_t)u32() << 32;
    }
};

// One entry of the list of files. Only game files are taken, each once and
// no larger than the game reads: a demo never names a file elsewhere, and
// its names can be shown in a message. false with the reason for one that
// is wrong; a short read is left to the caller.
bool read_file_entry(Reader &r, uint32_t index, Demo &demo, std::set<std::string> &names, std::string &why)
{
    // Every return of true may also mean a short read, so the caller has to look at short_read
    // before using the entry.
    uint16_t length = r.u16();
    if (!r.take(length))
        return true;
    DemoFile f;
    // take has already moved past the name, so it begins length bytes back.
    f.name.assign((const char *)r.data + r.at - length, length);
    uint32_t size = r.u32();
    long limit = demo_file_limit(f.name);
    std::string entry = "file entry " + std::to_string(index);
    if (limit < 0) {
        // The entry is named by its number here, since the name has not passed the check yet; the
        // messages below may show it.
        why = entry + " is not a room or the save";
        return false;
    }
    if (!r.short_read && size > (unsigned long)limit) {
        why = entry + " (" + f.name + ") is larger than the game reads";
        return false;
    }
    if (!names.insert(f.name).second) {
        why = entry + " (" + f.name + ") is there twice";
        return false;
    }
    if (!r.take(size))
        return true;
    f.bytes.assign((const char *)r.data + r.at - size, size);
    demo.files.push_back(f);
    return true;
}

// The magic, the version, the frame count and the file count: 20 bytes.
const size_t HEADER_SIZE = 8 + 4 + 4 + 4;
const size_t FAILED_WRITE_SIZE = 4 + 4 + 4;
const size_t END_SIZE = 4 + 8;  // the end mark and the last hash

// The failed writes just before the end mark, their count last: numbered
// upwards from 1, each a failure write_file_safely can give, with an errno
// only where it has one. Where they begin (the frames end there), or 0
// after the reason for a list that is wrong.
size_t read_failed_writes(const unsigned char *data, size_t size, Demo &demo, std::string &why)
{
    // decode_demo has checked the minimum size of 36 bytes, so this is at least 20 and the
    // subtractions cannot wrap.
    size_t count_at = size - END_SIZE - 4;
    Reader r{data, count_at + 4, count_at, false};
    uint32_t count = r.u32();
    // Dividing avoids an overflow in count * 12. With count_at at 60, (60 - 20) / 12 allows 3
    // entries, which would begin at 24. The result is never below HEADER_SIZE, which leaves 0 free
    // to mean failure.
    if (count > (count_at - HEADER_SIZE) / FAILED_WRITE_SIZE) {
        why = "its count of failed writes " + std::to_string(count) + " does not match its data";
        return 0;
    }
    size_t begin = count_at - count * FAILED_WRITE_SIZE;
    r.at = begin;
    uint32_t last = 0;
    for (uint32_t i = 0; i < count; i++) {
        // Values in braces are evaluated left to right, so the three reads follow the order of the
        // file.
        WriteFailure f{r.u32(), (int32_t)r.u32(), (int32_t)r.u32()};
        bool known = f.result == WRITE_FAILED || f.result == WRITE_READ_ONLY || f.result == WRITE_NOT_A_FILE;
        bool error_fits = f.result == WRITE_FAILED ? f.error > 0 && f.error < 4096 : f.error == 0;
        // last starts at 0, so a write numbered 0 is refused, and so is a repeated or falling
        // number: 2, 5 passes, 2, 2 does not.
        if (f.write <= last || !known || !error_fits) {
            why = "failed write " + std::to_string(i) + " is damaged";
            return 0;
        }
        last = f.write;
        demo.failed_writes.push_back(f);
    }
    return begin;
}

const uint32_t MAX_FILES = 100000;

// The options a recording began with: a speed the game offers, known
// assists, and keys a player could have bound.
bool read_options(Reader &r, PlayOptions &options, std::string &why)
{
    uint8_t speed = r.u8();
    uint8_t assists = r.u8();
    bool keys_exist = true;
    for (auto &keys : options.keys.keys)
        for (int32_t &key : keys) {
            uint16_t file = r.u16();
            // A bad key is remembered rather than returned at once, so that a short read, tested
            // first below, is reported as truncation.
            keys_exist = keys_exist && file < DEMO_KEY_LIMIT;
            key = file == 0 ? NO_KEY : key_from_file(file);
        }
    if (r.short_read)
        return true;
    options.speed = speed;
    options.half_health_continue = (assists & ASSIST_HALF_HEALTH) != 0;
    options.no_harm = (assists & ASSIST_NO_HARM) != 0;
    if (!is_speed_step(speed) || assists > (ASSIST_HALF_HEALTH | ASSIST_NO_HARM) || !keys_exist ||
        !bindings_are_sound(options.keys)) {
        why = "its options are damaged";
        return false;
    }
    return true;
}

} // namespace

// On false, why holds the reason and demo may be partly filled, so it must not be played. The size
// test comes before memcmp, so empty input is refused without touching data.
bool decode_demo(const unsigned char *data, size_t size, Demo &demo, std::string &why)
{
    demo = Demo();
    if (size < 8 || memcmp(data, DEMO_MAGIC, 8) != 0) {
        why = "not a demo (no \"QRNLDEMO\" at its start)";
        return false;
    }
    if (size > DEMO_MAX_BYTES) {
        why = "larger than the 64 MiB a demo may have";
        return false;
    }
    Reader r{data, size, 8, false};
    uint32_t version = r.u32();
    // Both version tests come before the search for the end mark, so that a file of another
    // version is told so instead of being called truncated. A file too short to hold a version
    // falls through to that message.
    if (!r.short_read && version < DEMO_VERSION_WITHOUT_OPTIONS) {
        why = "demo version " + std::to_string(version) + " is from an older game and holds no rooms: record it again";
        return false;
    }
    if (!r.short_read && version != DEMO_VERSION && version != DEMO_VERSION_WITHOUT_OPTIONS) {
        why = "demo version " + std::to_string(version) + " is not known (this game plays version " +
              std::to_string(DEMO_VERSION) + ")";
        return false;
    }
    if (size < HEADER_SIZE + 4 + END_SIZE || memcmp(data + size - END_SIZE, DEMO_END_MARK, 4) != 0) {
        why = "truncated (no end mark)";
        return false;
    }
    // The files and frames end where the failed writes begin.
    r.size = read_failed_writes(data, size, demo, why);
    if (r.size == 0)
        return false;
    uint32_t frames = r.u32();
    uint32_t files = r.u32();
    if (files > MAX_FILES) {
        why = "names " + std::to_string(files) + " files";
        return false;
    }
    std::set<std::string> names;
    for (uint32_t i = 0; i < files && !r.short_read; i++) {
        if (!read_file_entry(r, i, demo, names, why))
            return false;
    }
    // The version without options goes from its files straight to its frames, and demo.options
    // keeps what a new Demo has.
    if (version == DEMO_VERSION && !r.short_read && !read_options(r, demo.options, why))
        return false;
    if (r.short_read) {
        why = "truncated in its list of files";
        return false;
    }
    // A frame takes at least two bytes: a count larger than that allows
    // cannot be right, and is refused before anything is reserved for it.
    if (frames > (r.size - r.at) / 2) {
        why = "its frame count " + std::to_string(frames) + " does not match its data";
        return false;
    }
    demo.first_event.reserve((size_t)frames + 1);
    demo.checkpoints.reserve(frames / DEMO_CHECKPOINT_FRAMES + 1);
    for (uint32_t f = 1; f <= frames; f++) {
        uint16_t count = r.u16();
        for (uint16_t i = 0; i < count && !r.short_read; i++) {
            DemoEvent e = DemoEvent();
            e.type = r.u8();
            switch (e.type) {
            case DEMO_KEY_DOWN:
            case DEMO_KEY_UP:
                e.sym = r.u16();
                // A short read gives 0 here, which passes, and is caught after the loop.
                if (e.sym >= DEMO_KEY_LIMIT) {
                    why = "frame " + std::to_string(f) + " has a key that does not exist";
                    return false;
                }
                break;
            case DEMO_BUTTON_DOWN:
            case DEMO_BUTTON_UP:
                e.button = r.u8();
                e.x = r.u16();
                e.y = r.u16();
                break;
            case DEMO_MOTION:
                e.x = r.u16();
                e.y = r.u16();
                break;
            case DEMO_QUIT:
            case DEMO_FOCUS_LOST:
                break;
            default:
                // When the type itself could not be read, e.type is just the 0 of a failed read,
                // and the mismatch message below fits better than this one.
                if (!r.short_read) {
                    why = "frame " + std::to_string(f) + " has an event of unknown type " +
                          std::to_string(e.type);
                    return false;
                }
            }
            if (!r.short_read)
                demo.events.push_back(e);
        }
        if (f % DEMO_CHECKPOINT_FRAMES == 0)
            demo.checkpoints.push_back(r.u64());
        if (r.short_read)
            break;
        // The end of this frame's events, which is also where the next frame's begin.
        demo.first_event.push_back((uint32_t)demo.events.size());
    }
    // The frames must use up their bytes exactly: bytes left over mean a wrong count just as much
    // as missing ones.
    if (r.short_read || r.at != r.size) {
        why = "its frame count " + std::to_string(frames) + " does not match its data";
        return false;
    }
    // A second cursor over the whole data, as r ends before the failed writes. The hash goes in
    // last, where encode_demo looks for it with back(), even if the last frame is a multiple and
    // has a hash already.
    Reader end{data, size, size - 8, false};
    demo.checkpoints.push_back(end.u64());
    return true;
}

// Either failure gives one line on standard error and -1. The path is the user's own text and goes
// through terminal_safe.
int read_demo(const char *path, Demo &demo)
{
    std::vector<unsigned char> bytes;
    int failure = read_whole_file(path, DEMO_MAX_BYTES, bytes);
    if (failure != 0) {
        fprintf(stderr, "%s: cannot read the demo: %s\n", terminal_safe(path).c_str(),
                read_failure_text(failure, DEMO_MAX_BYTES).c_str());
        return -1;
    }
    std::string why;
    if (!decode_demo(bytes.data(), bytes.size(), demo, why)) {
        fprintf(stderr, "%s: %s\n", terminal_safe(path).c_str(), why.c_str());
        return -1;
    }
    return 0;
}

// The most bytes a demo may hold under this name, or -1 for a name that is neither the save nor a
// room. The coordinates are parsed just to test the name.
long demo_file_limit(const std::string &name)
{
    int32_t x, y;
    if (name == SAVE_FILE_NAME)
        return MAX_SAVE_BYTES;
    return parse_room_file_name(name, x, y) ? ROOM_FILE_SIZE : -1;
}

bool demo_may_carry(const std::string &name) { return demo_file_limit(name) >= 0; }

// Adds name's bytes to files; a name with nothing under it is an absent
// file and adds nothing. A room is cut to the bytes the game reads of it.
// What the game could not read (it would play the room empty and never
// write it, or refuse the save) cannot be a demo's start.
static bool read_game_file(const std::string &name, std::vector<DemoFile> &files, std::string &why)
{
    bool save = name == SAVE_FILE_NAME;
    // Rooms are read with a wider limit than demo_file_limit gives, and the surplus is cut off
    // below so that read_file_entry accepts the result.
    size_t most = save ? (size_t)MAX_SAVE_BYTES : MAX_ROOM_FILE_BYTES;
    std::vector<unsigned char> bytes;
    int failure = read_whole_file(name.c_str(), most, bytes);
    if (failure == ENOENT)
        return true;
    if (failure != 0) {
        why = name + ": " + read_failure_text(failure, most);
        return false;
    }
    if (!save && bytes.size() > (size_t)ROOM_FILE_SIZE)
        bytes.resize(ROOM_FILE_SIZE);
    files.push_back(DemoFile{name, std::string(bytes.begin(), bytes.end())});
    return true;
}

// On false, files may hold those read before the failure. A missing maps folder is no error and
// simply gives no rooms.
bool read_game_files(std::vector<DemoFile> &files, std::string &why)
{
    files.clear();
    std::vector<std::string> names;
    if (DIR *dir = opendir("maps")) {
        while (dirent *e = readdir(dir)) {
            std::string name = std::string("maps/") + e->d_name;
            int32_t x, y;
            if (parse_room_file_name(name, x, y))
                names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting makes the same folder give the same list of files. The
    // save goes after the rooms.
    std::sort(names.begin(), names.end());
    names.push_back(SAVE_FILE_NAME);
    for (const std::string &name : names) {
        if (!read_game_file(name, files, why))
            return false;
    }
    return true;
}
