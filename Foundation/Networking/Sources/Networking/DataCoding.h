#pragma once

#include <Core/Data.h>
#include <Core/JSONCoding.h>

#include <memory>

namespace mirevan {

// Turns the bytes of an answer into a value.
template <class T>
class DataDecoder {
public:
    using Value = T;
    virtual ~DataDecoder() = default;
    virtual T decode(const platform::Data& data) const = 0;
};

template <class T>
class JSONDataDecoder final : public DataDecoder<T> {
public:
    explicit JSONDataDecoder(platform::JSONDecoder decoder = {}) : decoder(std::move(decoder)) {}
    T decode(const platform::Data& data) const override { return decoder.decode<T>(data); }

    platform::JSONDecoder decoder;
};

// Encodes values as JSON bytes (bodies and form parts).
class DataEncoder {
public:
    explicit DataEncoder(platform::JSONEncoder encoder = {}) : encoder(std::move(encoder)) {}
    template <class T>
    platform::Data encode(const T& value) const {
        return encoder.encode(value);
    }

    platform::JSONEncoder encoder;
};

}  // namespace mirevan
