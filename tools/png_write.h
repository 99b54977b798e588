// Minimal PNG encoder: 8-bit RGBA (colour type 6), straight alpha, no ancillary
// chunks, so the same pixels always give the same bytes.
//
//   std::vector<uint8_t> rgba(w * h * 4);   // row-major, R G B A per pixel
//   png_write::write_rgba("out.png", w, h, rgba.data());
//
// Header-only; needs zlib (compress2, crc32).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

namespace png_write {

inline void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

inline void put_chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t n) {
  put_u32(out, static_cast<uint32_t>(n));
  size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  if (n) out.insert(out.end(), data, data + n);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + type_at, static_cast<uInt>(n + 4));
  put_u32(out, static_cast<uint32_t>(crc));
}

inline int paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filters one row with the given PNG filter type (0..4). `prev` is the row
// above, or null for the first row (treated as zeros).
inline void filter_row(int type, const uint8_t* row, const uint8_t* prev, size_t stride, uint8_t* out) {
  const size_t bpp = 4;
  for (size_t i = 0; i < stride; ++i) {
    int x = row[i];
    int a = i >= bpp ? row[i - bpp] : 0;
    int b = prev ? prev[i] : 0;
    int c = (prev && i >= bpp) ? prev[i - bpp] : 0;
    int v = 0;
    switch (type) {
      case 0: v = x; break;
      case 1: v = x - a; break;
      case 2: v = x - b; break;
      case 3: v = x - ((a + b) >> 1); break;
      default: v = x - paeth(a, b, c); break;
    }
    out[i] = static_cast<uint8_t>(v & 0xff);
  }
}

// Encodes the picture; returns an empty vector if zlib fails.
inline std::vector<uint8_t> encode_rgba(int w, int h, const uint8_t* rgba) {
  std::vector<uint8_t> png;
  if (w <= 0 || h <= 0) return png;
  const size_t stride = static_cast<size_t>(w) * 4;

  // Pick each row's filter by the usual smallest-sum-of-magnitudes rule.
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(h));
  std::vector<uint8_t> best(stride), trial(stride);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = rgba + stride * static_cast<size_t>(y);
    const uint8_t* prev = y ? row - stride : nullptr;
    int best_type = 0;
    unsigned long best_cost = ~0UL;
    for (int t = 0; t < 5; ++t) {
      filter_row(t, row, prev, stride, trial.data());
      unsigned long cost = 0;
      for (size_t i = 0; i < stride; ++i) cost += static_cast<unsigned long>(std::abs(static_cast<int8_t>(trial[i])));
      if (cost < best_cost) {
        best_cost = cost;
        best_type = t;
        best.swap(trial);
      }
    }
    raw.push_back(static_cast<uint8_t>(best_type));
    raw.insert(raw.end(), best.begin(), best.end());
  }

  uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> z(zlen);
  if (compress2(z.data(), &zlen, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return png;
  z.resize(zlen);

  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  png.insert(png.end(), signature, signature + 8);
  std::vector<uint8_t> ihdr;
  put_u32(ihdr, static_cast<uint32_t>(w));
  put_u32(ihdr, static_cast<uint32_t>(h));
  ihdr.push_back(8);  // bit depth
  ihdr.push_back(6);  // colour type: RGBA
  ihdr.push_back(0);  // deflate
  ihdr.push_back(0);  // adaptive filtering
  ihdr.push_back(0);  // no interlace
  put_chunk(png, "IHDR", ihdr.data(), ihdr.size());
  put_chunk(png, "IDAT", z.data(), z.size());
  put_chunk(png, "IEND", nullptr, 0);
  return png;
}

inline bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

inline bool write_rgba(const std::string& path, int w, int h, const uint8_t* rgba) {
  std::vector<uint8_t> png = encode_rgba(w, h, rgba);
  return !png.empty() && write_file(path, png);
}

}  // namespace png_write
