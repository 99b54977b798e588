#include "core/terminal_text.h"

// The bidirectional marks, embeddings, overrides and isolates: they change
// the order in which the terminal shows the rest of the line, so that a
// name can pass for another.
static bool reorders_text(unsigned long code)
{
    return code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069);
}

// Length of the valid UTF-8 sequence of a printable character at text[at],
// or 0 when the byte there must be escaped.
static size_t printable_sequence(const std::string &text, size_t at)
{
    unsigned char lead = (unsigned char)text[at];
    if (lead >= 0x20 && lead < 0x7f)
        return 1;
    size_t length = lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead <= 0xf4 ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    unsigned long code = lead & (0x7f >> length);
    for (size_t i = 1; i < length; i++) {
        unsigned char c = (unsigned char)text[at + i];
        if ((c & 0xc0) != 0x80)
            return 0;
        code = code << 6 | (c & 0x3f);
    }
    const unsigned long shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool surrogate = code >= 0xd800 && code <= 0xdfff;
    if (code < shortest[length] || code > 0x10ffff || surrogate || code < 0xa0 || reorders_text(code))
        return 0;
    return length;
}

std::string terminal_safe(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t length = printable_sequence(text, at);
        if (length > 0) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        char escaped[5];
        snprintf(escaped, sizeof escaped, "\\x%02x", (unsigned char)text[at]);
        out += escaped;
        at++;
    }
    return out;
}

void print_complaints(FILE *out, const char *file, const std::vector<std::string> &lines)
{
    for (size_t i = 0; i < lines.size() && i < MAX_COMPLAINT_LINES; i++)
        fprintf(out, "%s\n", terminal_safe(lines[i]).c_str());
    if (lines.size() > MAX_COMPLAINT_LINES)
        fprintf(out, "%s: \u2026 and %zu more\n", terminal_safe(file).c_str(),
                lines.size() - MAX_COMPLAINT_LINES);
}
