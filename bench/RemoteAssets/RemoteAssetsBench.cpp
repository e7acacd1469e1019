// A 1 MP JPEG through the remote image manager, answered from memory and from the disk cache, beside
// decoding the same bytes bare; and the disk cache's sweep over 10,000 files that all stay. A disk hit
// should cost at most 1.2 × the bare decode, and the sweep well under 100 ms.
#include <RemoteAssets/DiskCache.h>
#include <RemoteAssets/ImageCache.h>
#include <RemoteAssets/RemoteImageManager/RemoteImageManager.h>

#include <Core/FileManager.h>
#include <Graphics/Image.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <future>

using namespace mirevan;
using platform::Data;
using platform::gfx::Image;
using platform::ui::UIImage;

namespace {

// A sandbox of its own for the run, removed at the end.
struct Sandbox {
    Sandbox() {
        char pattern[] = "/tmp/mirevan-bench-XXXXXX";
        root = ::mkdtemp(pattern);
        ::setenv("MIREVAN_HOME", root.c_str(), 1);
    }
    ~Sandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
};

Sandbox& sandbox() {
    static Sandbox made;
    return made;
}

// A 1000 × 1000 photo-like JPEG (a smooth gradient with detail, so it compresses like a picture).
const Data& photo() {
    static const Data bytes = [] {
        Image image(1000, 1000);
        std::uint32_t* pixels = image.mutableData();
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x)
                pixels[y * 1000 + x] = 0xFF000000u | std::uint32_t((x / 4) & 0xFF) << 16 |
                                       std::uint32_t((y / 4) & 0xFF) << 8 | std::uint32_t((x * y) & 0xFF);
        return Data(image.jpegData(0.85));
    }();
    return bytes;
}

template <class T>
T wait(platform::Task<T> task) {
    task.start();
    std::promise<void> done;
    task.whenDone([&] { done.set_value(); });
    done.get_future().wait();
    return task.result();
}

// A memory level that keeps nothing, so every lookup goes to the disk.
struct NoMemory final : ImageCache::Memory {
    std::optional<UIImage> value(const std::string&) override { return std::nullopt; }
    void set(UIImage, const std::string&) override {}
    void remove(const std::string&) override {}
};

std::shared_ptr<DiskCache> imagesDisk() {
    sandbox();
    return DiskCache::make(
        {{"images"},
         DiskCache::RootDirectory::caches(),
         std::nullopt,
         DiskCache::CacheExpiration{DiskCache::CacheExpiration::FileAttribute::accessed, 604800}});
}

ImageRequest photoRequest() {
    return {*platform::URL::parse("https://cdn.example/photo.jpg"),
            {},
            std::make_shared<DefaultImageCoder>(),
            nullptr};
}

void BM_DecodeBare(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Image::decode(photo().bytes()));
}
BENCHMARK(BM_DecodeBare)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same decode inside a task on the shared pool, as the manager's reads run: what the hops and the
// pool's threads cost on their own.
platform::Task<std::optional<Image>> decodeInTask() {
    co_return Image::decode(photo().bytes());
}
void BM_DecodeBareInTask(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(wait(decodeInTask()));
}
BENCHMARK(BM_DecodeBareInTask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageFromMemory(benchmark::State& state) {
    auto cache = ImageCache::make(
        imagesDisk(),
        std::make_shared<MemoryCache<std::string, UIImage>>(
            MemoryCacheConfig{std::nullopt, ImageCache::kMemoryCostLimit}, &ImageCache::decodedBytes));
    auto request = photoRequest();
    cache->setImage(UIImage(*Image::decode(photo().bytes())), photo(), request.coder, request.cacheKey());
    RemoteImageManager manager(cache);
    for (auto _ : state) benchmark::DoNotOptimize(wait(manager.image(request)));
}
BENCHMARK(BM_ImageFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageFromDisk(benchmark::State& state) {
    auto disk = imagesDisk();
    auto request = photoRequest();
    wait(disk->store(photo(), request.cacheKey()));
    RemoteImageManager manager(ImageCache::make(disk, std::make_shared<NoMemory>()));
    for (auto _ : state) benchmark::DoNotOptimize(wait(manager.image(request)));
}
BENCHMARK(BM_ImageFromDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The disk level alone: the read (and its access stamp) without the decode.
void BM_DiskRead(benchmark::State& state) {
    auto disk = imagesDisk();
    wait(disk->store(photo(), "read"));
    for (auto _ : state) benchmark::DoNotOptimize(wait(disk->data("read")));
    state.counters["bytes"] = double(photo().size());
}
BENCHMARK(BM_DiskRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sweep10000Files(benchmark::State& state) {
    auto disk = DiskCache::make(
        {{"sweep"},
         DiskCache::RootDirectory::caches(),
         std::int64_t(1) << 40,
         DiskCache::CacheExpiration{DiskCache::CacheExpiration::FileAttribute::accessed, 604800}});
    auto& files = platform::FileManager::defaultManager();
    for (int i = 0; i < 10000; ++i) files.write(Data("x"), *disk->rootPath() / std::to_string(i));
    for (auto _ : state) disk->performSweep();
    state.counters["files"] = double(files.contentsOfDirectory(*disk->rootPath()).size());
}
BENCHMARK(BM_Sweep10000Files)->Unit(benchmark::kMillisecond);

}  // namespace
