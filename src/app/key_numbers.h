// Keys as files number them: SDL 1.2's desktop numbers on every platform
// (the browser's SDL numbers some keys otherwise), so that a demo or a
// settings.txt made in one plays in the other.
#pragma once
#include <cstdint>

// Every file key number is below this.
const uint16_t KEY_NUMBER_LIMIT = 323;

// 0 for a key that has no file number.
uint16_t key_to_file(int sym);
int key_from_file(uint16_t file);
