// Text from files on the terminal: control bytes escaped, complaints about
// one file capped. The launcher's lines go through the same function
// (quarnel --escape).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/terminal_text.h"

namespace {

TEST(TerminalText, ControlBytesAreEscapedAndPrintableTextKept)
{
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"maps/room0_0.bin", "maps/room0_0.bin"},
        {"", ""},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},  // title, clear screen
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\nnext\r\t", "line\\x0anext\\x0d\\x09"},
        {"\x7f", "\\x7f"},
        {"Gr\xc3\xb6\xc3\x9f" "e \xe2\x80\xa6 \xf0\x9f\x8e\xae", "Gr\xc3\xb6\xc3\x9f" "e \xe2\x80\xa6 \xf0\x9f\x8e\xae"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},                 // C1 control sequence introducer
        {"\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f"},               // the first and last C1
        {"\xc2\xa0", "\xc2\xa0"},                             // the first character past C1
        {"cod\xe2\x80\xae" "fdp.exe", "cod\\xe2\\x80\\xae" "fdp.exe"},  // U+202E turns the rest round
        {"\xe2\x81\xa6x\xe2\x81\xa9 \xe2\x80\x8f", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9 \\xe2\\x80\\x8f"},  // isolate, mark
        {"\xe2\x80\x94", "\xe2\x80\x94"},                     // a dash beside them stays
        {"\xff\xfe", "\\xff\\xfe"},                           // never UTF-8
        {"\xc3", "\\xc3"},                                    // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},                           // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                  // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},         // past U+10FFFF
        {"\\x1b", "\\x1b"},                                   // already escaped text stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::string shown = terminal_safe(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(terminal_safe(shown), shown) << "escaping twice changed it";
    }
}

std::string complaints_printed(size_t count)
{
    std::vector<std::string> lines;
    for (size_t i = 1; i <= count; i++)
        lines.push_back("f.txt:" + std::to_string(i) + ": bad \x1b[31m");
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    print_complaints(out, "f.txt", lines);
    fclose(out);
    std::string printed(text, size);
    free(text);
    return printed;
}

TEST(TerminalText, ComplaintsAboutOneFileStopAfterFiveLines)
{
    EXPECT_EQ(complaints_printed(0), "");
    std::string five = "f.txt:1: bad \\x1b[31m\nf.txt:2: bad \\x1b[31m\nf.txt:3: bad \\x1b[31m\n"
                       "f.txt:4: bad \\x1b[31m\nf.txt:5: bad \\x1b[31m\n";
    EXPECT_EQ(complaints_printed(5), five);
    EXPECT_EQ(complaints_printed(6), five + "f.txt: \xe2\x80\xa6 and 1 more\n");
    EXPECT_EQ(complaints_printed(32768), five + "f.txt: \xe2\x80\xa6 and 32763 more\n");
}

} // namespace
