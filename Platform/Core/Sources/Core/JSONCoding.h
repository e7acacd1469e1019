#pragma once

// Everything a wire record and its users need: Coding<T>, the decoder and encoder views with
// their containers, and the JSON decoder and encoder. Light to include: the JSON library comes
// in as forward declarations only.

#include <Core/Coding.h>
#include <Core/CodingError.h>
#include <Core/DateCodingStrategy.h>
#include <Core/Decoder.h>
#include <Core/Encoder.h>
#include <Core/JSONDecoder.h>
#include <Core/JSONEncoder.h>
#include <Core/JSONValue.h>
