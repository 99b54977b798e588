// Arbitrary bytes as a demo file. The reader must refuse them with a reason
// or accept them whole: an accepted demo encodes back to the same bytes,
// reads the same from a file, and its events make the SDL events they
// came from. Any crash, sanitizer report or mismatch is a finding.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../fuzz/scratch_dir.h"
#include "app/demo_file.h"

namespace {

[[noreturn]] void finding(const std::string &what)
{
    fprintf(stderr, "demo_fuzz: %s\n", what.c_str());
    abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    enter_scratch_dir(argc, argv, "demo-fuzz");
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

    // The same bytes from a file.
    FILE *f = fopen("input.demo", "wb");
    if (f == NULL || fwrite(data, 1, size, f) != size || fclose(f) != 0)
        finding("cannot write the scratch file");
    Demo from_file;
    if (read_demo("input.demo", from_file) != 0 || encode_demo(from_file) != again)
        finding("read_demo differs from decode_demo");
    return 0;
}
