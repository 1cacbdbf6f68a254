// Cutting long dialogue texts into pages (CTextEntity::ExplodeText) in the sample game's
// "Bookman18" font, 600 wide: 50 KB of sentences of about 40 characters and 8,000 short
// sentences, each in a box of 120 high (a few lines a page) and in one tall enough for the whole
// text (one page, the longest pending text). Each label gives the milliseconds per call and the
// pages made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "Entities/TextEntity.h"
#include "Framework/FontRegistry.h"

namespace {

std::string Sentences(size_t count, size_t minimumBytes) {
    static const char* const sentences[] = {" The lamp is lit and the door is open.",
                                            " Where did the old man put his key?", " Look under the stairs!",
                                            " Nothing here... but dust."};
    std::string text = "Hello.";
    for (size_t i = 0; i < count || text.size() < minimumBytes; ++i) text += sentences[i % 4];
    return text;
}

void BM_ExplodeText(benchmark::State& state, size_t sentences, size_t bytes, float height) {
    NullVideo video;
    if (!video.ok()) {
        state.SkipWithError("System_Initiate failed on the Null backend");
        return;
    }
    FontRegistry::Add("Main", std::string(SKELLAN_SOURCE_DIR) + "/data/Font/Bookman18.fnt");
    {
        CTextEntity entity("text", nullptr);
        const std::string text = Sentences(sentences, bytes);
        double totalMs = 0;
        size_t pages = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<std::string> result = entity.ExplodeText(text, 600, height);
            totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            pages = result.size();
            benchmark::DoNotOptimize(pages);
        }
        const double perCall = state.iterations() ? totalMs / double(state.iterations()) : 0;
        char label[128];
        std::snprintf(label, sizeof label, "%zu bytes: %.2f ms/call, %zu pages", text.size(), perCall, pages);
        state.SetLabel(label);
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    }
    FontRegistry::DeleteAll();
    FontRegistry::Instance().clear();
}

}  // namespace

BENCHMARK_CAPTURE(BM_ExplodeText, FiftyKilobytes, 0, 50000, 120.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExplodeText, FiftyKilobytesOnePage, 0, 50000, 1e9f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExplodeText, EightThousandSentences, 8000, 0, 120.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExplodeText, EightThousandSentencesOnePage, 8000, 0, 1e9f)->Unit(benchmark::kMillisecond);
