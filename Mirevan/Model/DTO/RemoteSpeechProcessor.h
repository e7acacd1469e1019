#pragma once

#include <Core/Coding.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// What the voice call streams to the server's recogniser, and what it answers.
struct RemoteSpeechProcessor {
    struct Meta {
        std::string chatId;
        std::string botId;
        std::string phraseToken;

        template <class Coder>
        void coding(Coder& c) {
            c("chat_id", chatId);
            c("bot_id", botId);
            c("client_token", phraseToken);
        }
    };

    // One chunk of recorded audio.
    struct ChunkInfo {
        std::string frames;
        std::int64_t sampleRate = 0;
        std::int64_t channelsCount = 0;
        std::int64_t framesCount = 0;
        std::string format;

        template <class Coder>
        void coding(Coder& c) {
            c("chunk", frames);
            c("chunk_sample_rate", sampleRate);
            c("chunk_channels", channelsCount);
            c("chunk_samples_num", framesCount);
            c("chunk_format", format);
        }
    };

    // The payload of one "voice_stream_chunk" event; without a chunk it only ends the phrase.
    struct Payload {
        static constexpr std::string_view codingTypeName = "Payload";

        Meta meta;
        std::optional<ChunkInfo> chunkInfo;

        template <class Coder>
        void coding(Coder& c) {
            c("meta", meta);
            c("chunk_data", chunkInfo);
        }
    };

    // The body of "voice_message_recognized".
    struct RecognizedMessage {
        static constexpr std::string_view codingTypeName = "RecognizedMessage";

        std::string text;
        std::string tokenId;

        template <class Coder>
        void coding(Coder& c) {
            c("message_text", text);
            c("client_id", tokenId);
        }
    };
};

}  // namespace mirevan
