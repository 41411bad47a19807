// Cost of the profile store: a committed write to the profile file, a read from the mirror, and
// opening a typical profile, with a raw 4 KiB pwrite() as the floor any committed write pays.
// Set HAULAGE_BENCH_DIR to measure on another file system than the temporary folder's.
#include "engine/core/Log.h"
#include "engine/store/ProfileDatabase.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace haulage {
namespace {

class BenchDir {
public:
    BenchDir() {
        const char* base = std::getenv("HAULAGE_BENCH_DIR");
        path_ = (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                ("haulage-store-bench-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path File() const { return path_ / "profile.db"; }

private:
    std::filesystem::path path_;
};

// A profile with the keys a played game holds (~150 ints, a few strings and floats).
void FillTypicalProfile(ProfileDatabase& db) {
    for (int n = 0; n < 140; ++n) db.SetInt("Key" + std::to_string(n), n);
    db.SetString("PlayerName", "Player 01");
    db.SetString("CompanyName", "Company 01");
    for (int s = 0; s < 8; ++s) db.SetFloat("BestTime" + std::to_string(s), 60.0f + static_cast<float>(s));
}

std::unique_ptr<ProfileDatabase> OpenOrSkip(benchmark::State& state, const std::filesystem::path& path) {
    std::string error;
    auto db = ProfileDatabase::Open(path, &error);
    if (!db) state.SkipWithError(error.c_str());
    return db;
}

// Times every write on its own so that the median of single writes is reported next to the mean
// (checkpoints of the log make a few writes much slower than the rest).
template <class Write>
void TimeEachWrite(benchmark::State& state, Write write) {
    std::vector<double> micros;
    micros.reserve(1 << 20);
    std::int32_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        write(++n);
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_us"] = micros.back();
    }
}

void BM_SetIntFile(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    BenchDir dir;
    auto db = OpenOrSkip(state, dir.File());
    if (!db) return;
    FillTypicalProfile(*db);
    TimeEachWrite(state, [&](std::int32_t n) { db->SetInt("Coins", n); });
    if (db->LastWriteFailed()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_SetIntFile)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SetStringFile(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    BenchDir dir;
    auto db = OpenOrSkip(state, dir.File());
    if (!db) return;
    FillTypicalProfile(*db);
    std::string name = "Player 0000000";
    TimeEachWrite(state, [&](std::int32_t n) {
        name.replace(name.size() - 7, 7, std::to_string(1000000 + n % 1000000));
        db->SetString("PlayerName", name);
    });
}
BENCHMARK(BM_SetStringFile)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SetIntInMemory(benchmark::State& state) {
    auto db = ProfileDatabase::OpenInMemory();
    FillTypicalProfile(*db);
    std::int32_t n = 0;
    for (auto _ : state) db->SetInt("Coins", ++n);
}
BENCHMARK(BM_SetIntInMemory)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    BenchDir dir;
    auto db = OpenOrSkip(state, dir.File());
    if (!db) return;
    FillTypicalProfile(*db);
    db->SetInt("Coins", 1000);
    for (auto _ : state) benchmark::DoNotOptimize(db->GetInt("Coins"));
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetString(benchmark::State& state) {
    auto db = ProfileDatabase::OpenInMemory();
    FillTypicalProfile(*db);
    for (auto _ : state) benchmark::DoNotOptimize(db->GetString("PlayerName"));
}
BENCHMARK(BM_GetString)->Repetitions(5)->ReportAggregatesOnly(true);

// Start-up: open, check and load a typical profile.
void BM_OpenTypicalProfile(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    BenchDir dir;
    {
        auto db = OpenOrSkip(state, dir.File());
        if (!db) return;
        FillTypicalProfile(*db);
    }
    for (auto _ : state) benchmark::DoNotOptimize(OpenOrSkip(state, dir.File()));
}
BENCHMARK(BM_OpenTypicalProfile)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The floor: one 4 KiB pwrite() at a rotating offset (what a WAL commit appends), no fsync.
void BM_BaselinePwrite4K(benchmark::State& state) {
    BenchDir dir;
    const int fd = ::open(dir.File().c_str(), O_RDWR | O_CREAT, 0644);
    if (fd < 0) {
        state.SkipWithError("cannot create a file");
        return;
    }
    std::string page(4096 + 24, 'p');
    off_t offset = 0;
    TimeEachWrite(state, [&](std::int32_t n) {
        page[0] = static_cast<char>(n);
        benchmark::DoNotOptimize(::pwrite(fd, page.data(), page.size(), offset));
        offset = (offset + static_cast<off_t>(page.size())) % (1000 * static_cast<off_t>(page.size()));
    });
    ::close(fd);
}
BENCHMARK(BM_BaselinePwrite4K)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace haulage

BENCHMARK_MAIN();
