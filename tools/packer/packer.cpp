// packer: builds the game's scrambled asset bundle.
//
//   packer <input-dir> <output-file> <key-hex>
//
// Every regular file under <input-dir> (recursively; dot-files and symbolic
// links skipped) becomes a zip entry named by its path relative to the
// directory. The archive is XOR-scrambled with the 4-byte key (8 hex digits)
// and written atomically to <output-file>. Output is reproducible: entries are
// sorted and carry a fixed time stamp, so the same input gives the same bytes.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/scramble.h"

namespace fs = std::filesystem;

namespace {

constexpr time_t kFixedTime = 315532800;  // 1980-01-01, the earliest zip time

int Fail(const std::string& message) {
    std::fprintf(stderr, "packer: %s\n", message.c_str());
    return 1;
}

bool Skipped(const fs::path& rel) {
    for (const auto& part : rel)
        if (!part.empty() && part.string()[0] == '.') return true;
    return false;
}

bool SafeName(const std::string& name) {
    for (char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return !name.empty();
}

// Reads the whole in-memory archive back out of its source.
bool ReadSource(zip_source_t* src, std::vector<uint8_t>& out) {
    if (zip_source_open(src) < 0) return false;
    bool ok = zip_source_seek(src, 0, SEEK_END) == 0;
    zip_int64_t size = ok ? zip_source_tell(src) : -1;
    ok = ok && size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = zip_source_read(src, out.data(), out.size()) == size;
    }
    zip_source_close(src);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: packer <input-dir> <output-file> <key-hex>");
    const fs::path input = argv[1];
    const fs::path output = argv[2];
    auto key = engine::ParseScrambleKey(argv[3]);
    if (!key) return Fail(std::string("key '") + argv[3] + "' is not 8 hex digits");
    std::error_code ec;
    if (!fs::is_directory(input, ec)) return Fail("'" + input.string() + "' is not a directory");

    std::vector<std::pair<std::string, fs::path>> files;  // entry name, file
    for (auto it = fs::recursive_directory_iterator(input, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        fs::path rel = fs::relative(it->path(), input);
        if (Skipped(rel)) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->symlink_status().type() != fs::file_type::regular) continue;
        std::string name = rel.generic_string();
        if (!SafeName(name)) return Fail("file name '" + name + "' cannot be a bundle entry");
        files.emplace_back(name, it->path());
    }
    if (ec) return Fail("cannot list '" + input.string() + "': " + ec.message());
    std::sort(files.begin(), files.end());

    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &zerr) : nullptr;
    if (!za) {
        std::string why = zip_error_strerror(&zerr);
        if (src) zip_source_free(src);
        return Fail("cannot create the archive: " + why);
    }
    zip_source_keep(src);  // read back after zip_close

    for (const auto& [name, path] : files) {
        zip_source_t* fsrc = zip_source_file(za, path.c_str(), 0, -1);
        zip_int64_t idx = fsrc ? zip_file_add(za, name.c_str(), fsrc, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            std::string why = zip_strerror(za);
            if (fsrc) zip_source_free(fsrc);
            zip_discard(za);
            zip_source_free(src);
            return Fail("cannot add '" + path.string() + "': " + why);
        }
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), kFixedTime, 0);
        zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(za) < 0) {
        std::string why = zip_strerror(za);
        zip_discard(za);
        zip_source_free(src);
        return Fail("cannot write the archive: " + why);
    }

    std::vector<uint8_t> bytes;
    bool read = ReadSource(src, bytes);
    zip_source_free(src);
    if (files.empty()) {
        // libzip writes nothing for an archive without entries; an empty zip
        // is its end-of-directory record alone.
        std::fprintf(stderr, "packer: warning: '%s' holds no files\n", input.c_str());
        bytes.assign(22, 0);
        bytes[0] = 'P', bytes[1] = 'K', bytes[2] = 5, bytes[3] = 6;
    } else if (!read) {
        return Fail("cannot read the archive back");
    }

    engine::ScrambleXor(bytes, *key);

    if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);
    fs::path tmp = output;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) return Fail("cannot write '" + tmp.string() + "'");
    }
    fs::rename(tmp, output, ec);
    if (ec) return Fail("cannot rename onto '" + output.string() + "': " + ec.message());
    std::printf("packer: %zu files, %zu bytes -> %s\n", files.size(), bytes.size(), output.c_str());
    return 0;
}
