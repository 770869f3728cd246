// Reads a whole CSV input with qelvaro-calc's reader, in reads of `piece` bytes, keeping every
// record and where it stands, or the fault that stopped the reading. The reader's tests and its
// fuzzer compare such readings of one input read in different ways.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/byte_stream.h"
#include "cli/csv_reader.h"

namespace testsupport {

struct TCsvReading {
  std::vector<std::vector<std::string>> Records;
  std::vector<long> Lines;  // each record's line
  char Separator = 0;       // the separator the reader used
  long FaultLine = 0;       // 0: the whole input was read
  std::string Fault;        // the fault's message; empty when the whole input was read
};

// `separator` 0 lets the reader find it from the first line.
inline TCsvReading ReadAllCsv(const std::string& input, std::size_t piece, char separator = 0) {
  cli::TStringSource source(input, piece);
  cli::TCsvReader reader(source, separator);
  TCsvReading reading;
  try {
    while (reader.Next()) {
      std::vector<std::string>& record = reading.Records.emplace_back();
      for (std::size_t i = 0; i < reader.FieldCount(); ++i) record.push_back(reader.Field(i));
      reading.Lines.push_back(reader.Line());
    }
  } catch (const cli::TCsvError& error) {
    reading.FaultLine = error.Line();
    reading.Fault = error.what();
  }
  reading.Separator = reader.Separator();
  return reading;
}

}  // namespace testsupport
