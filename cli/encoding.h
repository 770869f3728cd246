// The list decoder of the list library, under the command line's names.
#pragma once

#include "cli/byte_stream.h"
#include "takeoff/text_encoding.h"

namespace cli {

using takeoff::CompleteGb18030Length;
using takeoff::ParseEncodingName;
using takeoff::TDecodingSource;
using takeoff::TEncoding;
using takeoff::TGb18030Converter;

}  // namespace cli
