// A PNG's chunks checked before the decoder sees them: the decoder prints
// its own line for a damaged file besides ours, so a damaged file is
// refused here with one reason instead.
#pragma once
#include <string>
#include <vector>

// True for bytes that are not a PNG (another decoder's business) and for a
// PNG whose every chunk up to its end lies whole in the bytes with its check
// value right; false with the reason in why otherwise.
bool png_chunks_intact(const std::vector<unsigned char> &bytes, std::string &why);
