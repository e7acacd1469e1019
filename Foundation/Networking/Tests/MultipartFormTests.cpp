#include <Networking/Detail/SerialInputStream.h>
#include <Networking/MultipartForm.h>

#include <Core/ErrorObject.h>
#include <Core/UUID.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::Data;
using platform::InputStream;
using platform::StreamStatus;

namespace {

std::string produce(const MultipartForm& form) {
    auto content = form.content();
    if (const auto* data = content.asData()) return data->produce().toString();
    auto stream = content.asStream()->produce();
    stream->open();
    std::string out;
    std::uint8_t buffer[7];
    while (auto n = stream->read(buffer, sizeof buffer)) {
        if (n < 0) throw *stream->streamError();
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

class FailingStream final : public InputStream {
public:
    std::ptrdiff_t read(std::uint8_t*, std::ptrdiff_t) override {
        fail(platform::ErrorObject::posixError(platform::POSIXErrorCode::connectionReset));
        return -1;
    }
    bool hasBytesAvailable() const override { return true; }
};

}  // namespace

TEST(MultipartFormTests, EmptyFormIsTheClosingDelimiterSentAsOneBlob) {
    MultipartForm form("B", {}, MultipartForm::ContentUploadType::inferredFromParts);
    ASSERT_TRUE(form.content().asData());
    EXPECT_EQ(produce(form), "--B--\r\n");
    EXPECT_EQ(form.additionalHeaders().at(HttpHeaderKey::contentType()), "multipart/form-data; boundary=B");
}

TEST(MultipartFormTests, PartHeadersEscapeOnlyTheFilename) {
    MultipartForm form(
        "B",
        {{"image", HttpBodyContent::data([] { return Data("JPG"); }), "a\"b.jpg", "image/jpeg"},
         MultipartForm::Part::text("na\"me", "v")},
        MultipartForm::ContentUploadType::forceData);
    EXPECT_EQ(produce(form),
              "--B\r\n"
              "Content-Disposition: form-data; name=\"image\"; filename=\"a_b.jpg\"\r\n"
              "Content-Type: image/jpeg\r\n"
              "\r\n"
              "JPG\r\n"
              "--B\r\n"
              "Content-Disposition: form-data; name=\"na\"me\"\r\n"
              "\r\n"
              "v\r\n"
              "--B--\r\n");
}

TEST(MultipartFormTests, AFilePartSwitchesToAStreamWithTheSameBytes) {
    const auto path = std::filesystem::temp_directory_path() / ("form-part-" + platform::UUID().uuidString());
    std::ofstream(path, std::ios::binary) << "file bytes";
    std::vector<MultipartForm::Part> parts{MultipartForm::Part::text("a", "1")};
    MultipartForm blob("B", parts, MultipartForm::ContentUploadType::inferredFromParts);
    ASSERT_TRUE(blob.content().asData());

    parts.push_back(
        {"f", HttpBodyContent::file([path] { return platform::URL::fileURL(path); }), "f.bin", std::nullopt});
    MultipartForm streamed("B", parts, MultipartForm::ContentUploadType::inferredFromParts);
    ASSERT_TRUE(streamed.content().asStream());
    EXPECT_EQ(produce(streamed),
              "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"f\"; filename=\"f.bin\"\r\n\r\nfile bytes\r\n"
              "--B--\r\n");
    std::filesystem::remove(path);
}

TEST(SerialInputStreamTests, ReadsAcrossMembersAndClosesAtTheEnd) {
    detail::SerialInputStream stream(
        {InputStream::withData(Data("abc")), InputStream::withData(Data("defgh"))});
    stream.open();
    std::uint8_t buffer[6];
    EXPECT_EQ(stream.read(buffer, 0), 0);
    EXPECT_EQ(stream.read(buffer, 6), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), "abcdef");
    EXPECT_EQ(stream.read(buffer, 6), 2);
    EXPECT_EQ(stream.streamStatus(), StreamStatus::closed);
    EXPECT_EQ(stream.read(buffer, 6), 0);
}

TEST(SerialInputStreamTests, EmptyMembersStillCountAsAvailableAndNoMembersCloseAtOnce) {
    detail::SerialInputStream empty({});
    std::uint8_t buffer[4];
    EXPECT_EQ(empty.read(buffer, 4), 0);
    EXPECT_EQ(empty.streamStatus(), StreamStatus::closed);

    detail::SerialInputStream blanks({InputStream::withData(Data()), InputStream::withData(Data())});
    EXPECT_TRUE(blanks.hasBytesAvailable());
}

TEST(SerialInputStreamTests, AMemberErrorFailsTheRead) {
    detail::SerialInputStream stream({InputStream::withData(Data("ab")), std::make_shared<FailingStream>()});
    std::uint8_t buffer[8];
    EXPECT_EQ(stream.read(buffer, 8), -1);
    EXPECT_EQ(stream.streamStatus(), StreamStatus::error);
    ASSERT_TRUE(stream.streamError());
    EXPECT_EQ(stream.streamError()->code(), platform::POSIXErrorCode::connectionReset);
}
