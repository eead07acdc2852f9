#pragma once

#include "platform/files/AtomicFile.h"
#include "records/RecordName.h"

#include <string>

// A record's two files are replaced together or not at all, whatever point
// a save is stopped at (a crash, a kill, a power cut) and however many
// processes save the same record at once.
//
// A save holds the data folder's exclusive lock (platform::FolderLock) from
// its first temporary file to its end. Both new files are written beside
// their targets and flushed to the disk; then a small intent file
// ".NAME#POINT.saving" that names both temporaries and their targets is
// written and flushed; then the two renames, a flush of the folder, and the
// intent goes. An intent that is found later tells of a save stopped after
// both its files were complete, and the next load or save of the record
// completes it; an intent cut short tells of one stopped before any rename,
// and is dropped.

// Whether an intent of the record waits to be completed.
bool HasInterruptedSave(const TestRecordId& id);

// Completes an interrupted save of the record, if there is one: the
// temporaries that the intent names and that are still there replace their
// targets. The caller holds the folder's exclusive lock. False, with the
// reason, when a rename fails; the intent then stays for the next try, and
// the record's files are to be left alone.
bool CompleteInterruptedSave(const TestRecordId& id, std::string* reason);

// How far a commit of the pair got.
struct PairCommit {
    enum class Outcome {
        Done,              // both files replaced and flushed
        NothingReplaced,   // the old files are as they were
        SamplesOnly,       // the sample file is new; the next load or save puts the parameter file in place
        NotFlushed,        // both replaced, but the folder could not be flushed
    };
    Outcome outcome = Outcome::Done;
    std::string reason;   // unless Done
    std::string path;     // the file or folder that failed
};

// Finishes both files and replaces their targets as one, the sample file
// first. The caller holds the folder's exclusive lock and has completed any
// interrupted save.
PairCommit CommitRecordPair(const TestRecordId& id, platform::AtomicFile& samples,
                            platform::AtomicFile& parameters);
