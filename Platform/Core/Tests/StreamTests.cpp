#include <Core/FileManager.h>
#include <Core/InputStream.h>
#include <Core/OutputStream.h>

#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::string readAll(InputStream& stream, std::ptrdiff_t chunk) {
    std::string out;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(chunk));
    while (stream.hasBytesAvailable()) {
        auto n = stream.read(buffer.data(), chunk);
        if (n <= 0) break;
        out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace

TEST(StreamTests, DataStreamReadsInPiecesThenEnds) {
    auto stream = InputStream::withData(Data("hello world"));
    stream->open();
    EXPECT_EQ(readAll(*stream, 4), "hello world");
    EXPECT_EQ(stream->streamStatus(), StreamStatus::atEnd);
    EXPECT_FALSE(stream->hasBytesAvailable());
    std::uint8_t byte;
    EXPECT_EQ(stream->read(&byte, 1), 0);
    EXPECT_FALSE(stream->getBuffer(nullptr, nullptr));
}

TEST(StreamTests, FileStreamsRoundTripAndReportMissingFiles) {
    TemporaryHome home;
    auto path = FileManager::defaultManager().temporaryDirectory() / "body.bin";
    auto out = OutputStream::toFile(path);
    out->open();
    const std::string text(100'000, 'x');
    EXPECT_EQ(out->write(reinterpret_cast<const std::uint8_t*>(text.data()),
                         static_cast<std::ptrdiff_t>(text.size())),
              static_cast<std::ptrdiff_t>(text.size()));
    out->close();

    auto in = InputStream::withURL(URL::fileURL(path));
    ASSERT_TRUE(in);
    in->open();
    EXPECT_EQ(readAll(*in, 65536), text);
    EXPECT_EQ(in->streamStatus(), StreamStatus::atEnd);

    EXPECT_FALSE(InputStream::withURL(*URL::parse("https://example.com/file")));
    auto missing = InputStream::withFile(path.parent_path() / "missing");
    missing->open();
    std::uint8_t byte;
    EXPECT_EQ(missing->read(&byte, 1), -1);
    EXPECT_EQ(missing->streamStatus(), StreamStatus::error);
    ASSERT_TRUE(missing->streamError());
    EXPECT_EQ(missing->streamError()->code(), POSIXErrorCode::noSuchFileOrDirectory);

    auto unwritable = OutputStream::toFile(path.parent_path() / "none" / "file");
    unwritable->open();
    EXPECT_EQ(unwritable->streamStatus(), StreamStatus::error);
    EXPECT_EQ(unwritable->write(&byte, 1), -1);
}

TEST(StreamTests, InputStreamsCanBeSubclassed) {
    // A stream that fails on its first read, as a broken member of a composite body would.
    class FailingStream : public InputStream {
    public:
        std::ptrdiff_t read(std::uint8_t*, std::ptrdiff_t) override {
            fail(ErrorObject::posixError(POSIXErrorCode::connectionReset));
            return -1;
        }
        bool hasBytesAvailable() const override { return true; }
    };
    FailingStream stream;
    stream.open();
    EXPECT_EQ(stream.streamStatus(), StreamStatus::open);
    std::uint8_t byte;
    EXPECT_EQ(stream.read(&byte, 1), -1);
    EXPECT_EQ(stream.streamStatus(), StreamStatus::error);
    EXPECT_EQ(stream.streamError()->code(), 54);

    auto memory = OutputStream::toMemory();
    memory->open();
    memory->write(reinterpret_cast<const std::uint8_t*>("ab"), 2);
    EXPECT_EQ(memory->dataWritten().toString(), "ab");
}
