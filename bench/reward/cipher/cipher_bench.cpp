// Cost of the module's ciphers on typical sizes: a request body (~200 B) and
// a save-file upload (~16 KB).
#include <benchmark/benchmark.h>

#include <string>

#include "reward/mmo_encrypt.h"

namespace {

// Steps through the alphabet by 7, which shares no factor with 26, so all 26 letters appear before
// the pattern repeats: a, h, o, v, c and so on.
std::string Text(size_t n) {
    std::string s(n, 'a');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
    return s;
}

void BM_AESEncrypt(benchmark::State& state) {
    const std::string text = Text(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(reward::MMOEncrypt::AESEncrypt(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AESEncrypt)->Arg(200)->Arg(16 << 10);

void BM_AESDecrypt(benchmark::State& state) {
    // Encrypted once before the loop, so only decryption is timed; the byte count below is the
    // plain text's size, not the cipher's.
    const std::string cipher = reward::MMOEncrypt::AESEncrypt(Text(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(reward::MMOEncrypt::AESDecrypt(cipher));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AESDecrypt)->Arg(200)->Arg(16 << 10);

// Each iteration encrypts and decrypts, but the text's bytes count once, so the rate is for the
// pair.
void BM_DESRoundTrip(benchmark::State& state) {
    const std::string text = Text(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(reward::MMOEncrypt::MD5Decrypt(reward::MMOEncrypt::MD5Encrypt(text)));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DESRoundTrip)->Arg(16 << 10);

}  // namespace
