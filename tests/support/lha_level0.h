#pragma once
// An LHA archive of one member with a level-0 header around a raw -lh5- or
// -lh1- stream (the codec tests and bench_tool both use it).

#include <cstdint>
#include <string>
#include <vector>

namespace wux::test {

// CRC-16 of LHA archives (polynomial 0xA001, reflected, initial 0).
inline uint16_t LhaCrc16(const std::vector<uint8_t>& data) {
  uint16_t crc = 0;
  for (uint8_t b : data) {
    crc = static_cast<uint16_t>(crc ^ b);
    for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

// method is "-lh5-" or "-lh1-"; the archive ends with its 0 end mark.
inline std::vector<uint8_t> WrapLhaLevel0(const std::string& method, const std::vector<uint8_t>& stream,
                                          const std::vector<uint8_t>& original, const std::string& name) {
  std::vector<uint8_t> body(method.begin(), method.end());
  const auto put = [&body](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) body.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put(static_cast<uint32_t>(stream.size()), 4);
  put(static_cast<uint32_t>(original.size()), 4);
  put(0x5A210000, 4);    // DOS time and date: 2025-01-01 00:00
  body.push_back(0x20);  // attribute: archive
  body.push_back(0);     // header level
  body.push_back(static_cast<uint8_t>(name.size()));
  body.insert(body.end(), name.begin(), name.end());
  put(LhaCrc16(original), 2);
  uint8_t sum = 0;
  for (uint8_t b : body) sum = static_cast<uint8_t>(sum + b);
  std::vector<uint8_t> archive;
  archive.reserve(body.size() + stream.size() + 3);
  archive.push_back(static_cast<uint8_t>(body.size()));
  archive.push_back(sum);
  archive.insert(archive.end(), body.begin(), body.end());
  archive.insert(archive.end(), stream.begin(), stream.end());
  archive.push_back(0);
  return archive;
}

}  // namespace wux::test
