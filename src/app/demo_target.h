// Where --record and --frame-times may write: a name that holds nothing yet,
// or a file of their own kind that may be replaced, never one of the play
// folder's own files or their temporary names, and a name short enough for
// the writer's temporary file.
// A recording is written only when the game ends, so a target that cannot
// take it is refused before the game starts rather than after.
#pragma once
#include <string>

// Checks path for option ("--record"); its own kind starts with `kind_start`
// (a demo's magic, the frame times' header line), named `kind` in the
// refusal ("a demo"). 0, or -1 after one line on stderr.
int check_output_target(const char *option, const char *path, const std::string &kind_start,
                        const char *kind);

// Two options that write must not name one file: the second would replace
// the first. 0, or -1 after one line on stderr naming option and path.
int check_distinct_targets(const char *option, const char *path, const char *other_option,
                           const char *other);
