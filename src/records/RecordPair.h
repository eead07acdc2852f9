#pragma once

#include "platform/files/AtomicFile.h"
#include "records/RecordName.h"

#include <string>
#include <vector>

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
//
// The intent names its files by their names within the folder, and every
// step goes through the locked folder's descriptor: however a loader spells
// the folder (relative, absolute, through a link), it finds the same files.
// In a shared folder (PlantedLink.h) an intent or a temporary of another
// user is left alone: it is neither completed nor in the way.

// Whether an intent of the record waits in the folder (a descriptor, as
// platform::FolderLock holds it).
bool HasInterruptedSave(int folder, const TestRecordId& id);

struct SaveCompletion {
    // False when a rename failed: the reason says why, the intent stays for
    // the next try, and the record's files are to be left alone.
    bool completed = true;
    std::string reason;
    // Other users' files that were left alone, for messages; each is named
    // once a process, since it stays where it is.
    std::vector<std::string> notices;
};

// Completes an interrupted save of the record, if there is one: the
// temporaries that the intent names and that are still there replace their
// targets. The caller holds the folder's exclusive lock.
SaveCompletion CompleteInterruptedSave(int folder, const TestRecordId& id);

// What a load or a save says when the record's interrupted save could not
// be completed (completion.completed false).
std::string UncompletedSaveText(const SaveCompletion& completion, const TestRecordId& id);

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
// interrupted save. Where another user's intent holds the intent's name in
// a shared folder, the pair is replaced without one.
PairCommit CommitRecordPair(int folder, const TestRecordId& id, platform::AtomicFile& samples,
                            platform::AtomicFile& parameters);
