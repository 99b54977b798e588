// Where --record and --frame-times may write: a name that holds nothing yet,
// or a file of their own kind, and never one of the play folder's own files.
// A recording is written only when the game ends, so a target that cannot
// take it is refused before the game starts rather than after.
#pragma once
#include <string>

// Checks path for option ("--record"); its own kind starts with `kind_start`
// (a demo's magic, the frame times' header line), named `kind` in the
// refusal ("a demo"). 0, or -1 after one line on stderr.
int check_output_target(const char *option, const char *path, const std::string &kind_start,
                        const char *kind);
