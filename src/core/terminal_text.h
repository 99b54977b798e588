// Text that came from a file (a name in a demo, a line of settings.txt, a
// folder's name) reaches the terminal only through here, so that no byte of
// it can move the cursor, change colours or set the window title.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// text with every control byte (0-31, 127), every C1 control (U+0080 to
// U+009F), every bidirectional control (U+202E, ...) and every byte that
// is not part of valid UTF-8 written as \xNN, byte by byte;
// printable ASCII and other valid UTF-8 are kept. Escaping the result again
// changes nothing.
std::string terminal_safe(const std::string &text);

// Complaints about one file printed to out: at most MAX_COMPLAINT_LINES, then
// "FILE: … and N more" for the rest, so a damaged file cannot flood the
// terminal.
const size_t MAX_COMPLAINT_LINES = 5;
void print_complaints(FILE *out, const char *file, const std::vector<std::string> &lines);
