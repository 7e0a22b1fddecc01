/*
 * Turns a Sound into a WAV or MP3 file. Both writers build the whole file in memory first and hand
 * it to one shared routine, which creates the folder, compares with what is on disk and swaps in
 * the new content. Nothing on disk is touched until encoding has succeeded. Failures are reported
 * on stderr and returned as false.
 */
#include "AudioFile.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace assetgen::audio {

namespace {

// Tests the error code and not the return value, because create_directories also returns false
// when the folder already exists.
bool prepareFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "korvo-assetgen: cannot create the folder of %s: %s\n", path.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

// Leaves an identical file alone (its timestamp too, so nothing downstream rebuilds) and
// replaces a changed one through a temporary file, so a stopped build never leaves half
// a sound behind.
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (!prepareFolder(path)) return false;
    {
        // The inner scope closes this reader before the rename below, since some platforms refuse
        // to replace a file that is still open.
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::vector<unsigned char> have((std::istreambuf_iterator<char>(old)),
                                            std::istreambuf_iterator<char>());
            if (have == bytes) return true;
        }
    }
    // The temporary file sits beside its target, so the rename stays within one folder.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing first brings buffered write errors into the stream state, so the test below
        // sees them before the old file is replaced.
        f.flush();
        if (!f) {
            std::fprintf(stderr, "korvo-assetgen: cannot write %s\n", tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "korvo-assetgen: cannot replace %s: %s\n", path.c_str(), ec.message().c_str());
        // This call reuses ec and overwrites the rename error, so the message has to be printed
        // before it.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Low byte first, as RIFF requires, whatever the host's byte order; put32 builds on it, so 0x1234
// becomes 34 12 00 00.
void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& b, unsigned v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so the tag must have at least four; "fmt "
// needs its trailing space.
void putTag(std::vector<unsigned char>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// TPDF dither would make the bytes depend on a noise source for no audible gain at
// these levels; plain rounding is enough.
int toPcm16(float s) {
    return static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

bool writeWav(const std::string& path, const Sound& s) {
    const unsigned channels = s.stereo() ? 2 : 1;
    const unsigned dataBytes = unsigned(s.frames()) * channels * 2;
    std::vector<unsigned char> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own 8-byte header, hence 36 and not 44: 1000 stereo frames give
    // 4000 data bytes, 4036 here and a 4044-byte file.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, channels);
    put32(b, kRate);
    put32(b, kRate * channels * 2);
    put16(b, channels * 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        // Left comes before right within each frame. The cast and mask keep the two's complement
        // bits of negative samples, so -1 is stored as FF FF.
        put16(b, unsigned(toPcm16(s.l[i])) & 0xFFFF);
        if (channels == 2) put16(b, unsigned(toPcm16(s.r[i])) & 0xFFFF);
    }
    return writeBytes(path, b);
}

bool writeMp3(const std::string& path, const Sound& s, int kbps) {
    lame_t gf = lame_init();
    if (!gf) {
        std::fprintf(stderr, "korvo-assetgen: the MP3 encoder did not start\n");
        return false;
    }
    const bool stereo = s.stereo();
    lame_set_in_samplerate(gf, kRate);
    // Fixing the output rate keeps LAME from choosing a lower one for small bitrates.
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, stereo ? 2 : 1);
    lame_set_mode(gf, stereo ? JOINT_STEREO : MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 3);
    lame_set_bWriteVbrTag(gf, 1);
    // With no automatic ID3 tag in front, the placeholder info frame stays at the very start of
    // the output, where the tag is copied later.
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "korvo-assetgen: bad MP3 encoder settings for %s\n", path.c_str());
        lame_close(gf);
        return false;
    }
    std::vector<unsigned char> out;
    const int chunk = 8192;
    // LAME's worst-case output size for one chunk, 17440 bytes here; the flush reuses the buffer
    // and needs up to 7200.
    std::vector<unsigned char> buf(std::size_t(1.25 * chunk + 7200));
    bool ok = true;
    for (std::size_t pos = 0; pos < s.frames() && ok; pos += chunk) {
        // The last chunk may be short: 10000 frames go in as 8192 and then 1808.
        int n = int(std::min<std::size_t>(chunk, s.frames() - pos));
        int got = lame_encode_buffer_ieee_float(gf, s.l.data() + pos, stereo ? s.r.data() + pos : nullptr, n,
                                                buf.data(), int(buf.size()));
        if (got < 0)
            ok = false;
        else
            out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    if (ok) {
        int got = lame_encode_flush(gf, buf.data(), int(buf.size()));
        if (got < 0)
            ok = false;
        else
            out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    if (ok) {
        // The first frame was a placeholder; now that the length is known, fill it in.
        unsigned char tag[2880];
        // Has to run after the flush, when the totals are final, and before lame_close frees the
        // encoder. The copy overwrites bytes in place, so the file length stays the same.
        std::size_t tagLen = lame_get_lametag_frame(gf, tag, sizeof tag);
        if (tagLen > 0 && tagLen <= out.size()) std::copy(tag, tag + tagLen, out.begin());
    }
    lame_close(gf);
    if (!ok) {
        std::fprintf(stderr, "korvo-assetgen: MP3 encoding failed for %s\n", path.c_str());
        return false;
    }
    return writeBytes(path, out);
}

} // namespace assetgen::audio
