// Minimal WAV writer: mono, 16-bit signed little-endian PCM.
//
//   std::vector<float> s = ...;            // samples in [-1, 1]
//   wav_write::write_mono16("out.wav", s, 44100);
//
// Samples outside [-1, 1] are clamped; rounding is to nearest, so the same
// samples always give the same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wav_write {

inline void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline int16_t to_pcm16(float s) {
  if (!(s >= -1.0f)) s = -1.0f;  // also catches NaN
  if (s > 1.0f) s = 1.0f;
  return static_cast<int16_t>(std::lround(s * 32767.0f));
}

inline std::vector<uint8_t> encode_mono16(const std::vector<float>& samples, uint32_t rate) {
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + data_bytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put_le(out, 36 + data_bytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put_le(out, 16, 4);        // fmt chunk size
  put_le(out, 1, 2);         // PCM
  put_le(out, 1, 2);         // mono
  put_le(out, rate, 4);
  put_le(out, rate * 2, 4);  // byte rate
  put_le(out, 2, 2);         // block align
  put_le(out, 16, 2);        // bits per sample
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put_le(out, data_bytes, 4);
  for (float s : samples) put_le(out, static_cast<uint16_t>(to_pcm16(s)), 2);
  return out;
}

inline bool write_mono16(const std::string& path, const std::vector<float>& samples, uint32_t rate) {
  std::vector<uint8_t> bytes = encode_mono16(samples, rate);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

}  // namespace wav_write
