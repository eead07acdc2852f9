#pragma once

#include "drivers/CardDriver.h"
#include "platform/media/AudioEncode.h"
#include "records/RecordName.h"

#include <string>
#include <vector>

// A record as a WAV or FLAC file that other programs open, and an audio
// file as a record (pel-cli convert). Each returns why it could not; empty
// when it did. Notices, where given, gather the names of other users'
// files in a shared folder that were left alone (RecordPair.h). The file written replaces its target whole or not at all;
// a record's two files are replaced together, as a save replaces them.

// The record's samples as they are stored (16-bit) at its rate, its
// parameter file in the comment (ParameterTag.h), its name in the title:
// the audio file converts back to the same two files, byte for byte. The
// record must load; its sample file must hold whole 16-bit samples.
// inUnit: 32-bit floats in the record's unit instead (mV / (gain x
// calibration)), for programs that read levels straight from a file; a WAV
// only. A rate that is not whole is rounded in the audio file's header.
std::string WriteRecordAsAudio(const TestRecordId& id, const std::string& audioPath, platform::AudioContainer container,
                               bool inUnit, drivers::CardDriver& driver,
                               std::vector<std::string>* notices = nullptr);

// How a record made of an audio file without a record's comment is saved:
// as a fresh analysis window saves what it loaded from the file.
struct SaveDefaults {
    int cardType = 0;           // the device: the format code and the counts per mV
    double gain = 0.0;          // its first gain
    double calibration = 0.0;   // mV per unit
};

// An audio file that carries a record's comment becomes that record again:
// its 16-bit samples as they are, or the floats of WriteRecordAsAudio back
// in counts. Any other becomes the record that a save of it writes: the
// channel's samples (full scale 140 mV) as the defaults' device stores
// them, all of them, in whole blocks of 512 (zeros after the last sample),
// and the parameter line of a save.
std::string WriteAudioAsRecord(const std::string& audioPath, int channel, const TestRecordId& id,
                               const SaveDefaults& defaults, std::vector<std::string>* notices = nullptr);
