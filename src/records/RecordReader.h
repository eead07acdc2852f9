#pragma once

#include "drivers/CardDriver.h"
#include "records/ParameterFile.h"
#include "records/RecordName.h"
#include "state/SampleBuffer.h"

#include <string>
#include <vector>

// A record opened for loading, before anything of the view changes: its
// parameter file read and checked, the samples it loads read.
struct OpenedRecord {
    enum class Outcome {
        Refused,        // message says why (empty: say nothing); nothing may change
        NoSampleFile,   // good parameters, but the sample file cannot be opened
        Ready,          // the samples are read
    };
    Outcome outcome = Outcome::Refused;
    std::string message;
    RecordParameters parameters;
    std::string unit;      // unit text (GBK) after the symbol table
    double ref = 0.0;      // mV that reads 0 dB
    int sampleCount = 0;   // samples to load
    std::vector<unsigned char> samples;   // width x sampleCount bytes of the sample file
    // Said whatever the outcome: other users' files left alone on the way
    // (RecordPair.h).
    std::vector<std::string> notices;
};

// Reads the record's parameter file, asks the driver for the sample width
// of its format (operation 43) and reads the samples to load from the
// sample file, which must hold width x blocks x 512 bytes. Refused, with a
// message naming the file: a parameter file that cannot be opened, does not
// match its format, counts fewer than two blocks, gives a rate that is not
// a positive number whose frequencies and times are finite, a reference
// level whose levels would not all be finite (GivesFiniteLevels), a sample file
// shorter than that, or one that gets shorter while it is read.
OpenedRecord OpenRecord(const TestRecordId& id, drivers::CardDriver& driver);

// A ready record's samples in mV into the buffer from sample 0, converted
// by the driver, and zeros after them; the block index starts at 0.
void PutRecordSamples(const OpenedRecord& record, drivers::CardDriver& driver, SampleBuffer& samples);
