// FNV-1a, 64 bits: the one hash of the game, for the world's state and for
// the files a demo was recorded on. Its values are recorded in demos, so
// neither constant ever changes.
#pragma once
#include <cstddef>
#include <cstdint>

const uint64_t FNV1A64_START = 14695981039346656037ull;
const uint64_t FNV1A64_PRIME = 1099511628211ull;

// The hash of data, going on from hash (a hash of what came before), so
// that a long run of bytes can be hashed in pieces.
inline uint64_t fnv1a64(const void *data, size_t size, uint64_t hash = FNV1A64_START)
{
    const unsigned char *p = (const unsigned char *)data;
    for (size_t i = 0; i < size; i++) {
        hash ^= p[i];
        hash *= FNV1A64_PRIME;
    }
    return hash;
}
