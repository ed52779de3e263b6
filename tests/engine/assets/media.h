// Builders of small media files and archives for the asset tests.
#pragma once

#include <zip.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testmedia {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A RIFF/WAVE file of `frames` frames of a constant sample value (raw bytes
// `sample` repeated). format 1 = PCM, 3 = float, 0xFFFE = extensible PCM.
inline Bytes Wav(int format, int channels, int rate, int bits, int frames, Bytes sample = {}) {
    const int bytesPer = bits / 8;
    if (sample.empty()) sample.assign(static_cast<size_t>(bytesPer), 0);
    Bytes fmt;
    Put16(fmt, static_cast<uint32_t>(format));
    Put16(fmt, static_cast<uint32_t>(channels));
    Put32(fmt, static_cast<uint32_t>(rate));
    Put32(fmt, static_cast<uint32_t>(rate * channels * bytesPer));
    Put16(fmt, static_cast<uint32_t>(channels * bytesPer));
    Put16(fmt, static_cast<uint32_t>(bits));
    if (format == 0xFFFE) {
        Put16(fmt, 22);
        Put16(fmt, static_cast<uint32_t>(bits));
        Put32(fmt, 0);  // channel mask
        Put16(fmt, 1);  // sub-format: PCM
        fmt.insert(fmt.end(), 14, 0);
    }
    Bytes data;
    for (int i = 0; i < frames * channels; ++i) data.insert(data.end(), sample.begin(), sample.end());
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "LIST");  // an unknown chunk first: readers must skip it
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size + pad byte
    PutTag(out, "fmt ");
    Put32(out, static_cast<uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The first bytes of a PNG: signature and IHDR of the given size (enough for the size reader).
inline Bytes PngHeader(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, colour type, methods, CRC (unchecked)
    return b;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A zip archive in memory. `store` keeps entries uncompressed (so tests can
// damage their bytes at known places).
inline Bytes Zip(const std::vector<std::pair<std::string, Bytes>>& entries, bool store = false) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    if (!za) throw std::runtime_error("zip_open_from_source");
    zip_source_keep(src);
    for (const auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        zip_int64_t idx = zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (idx < 0) throw std::runtime_error("zip_file_add " + name);
        if (store) zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    }
    if (zip_close(za) < 0) throw std::runtime_error("zip_close");
    Bytes out;
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    out.resize(static_cast<size_t>(zip_source_tell(src)));
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, out.data(), out.size());
    zip_source_close(src);
    zip_source_free(src);
    return out;
}

}  // namespace testmedia
