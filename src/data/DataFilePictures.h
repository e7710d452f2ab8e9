#pragma once
// The pictures of a data file save, copied into the images folder beside the data file so that the
// pair on disk always belongs together.
//
// A data file names its pictures by their file names in the images folder, so the new file and the
// old one may name the same picture file with different contents, and no order of the two
// replacements alone can keep the pair matched when the program ends between them. A save with
// pictures therefore goes in these steps:
//   0. The save takes its turn on the images folder (Files::FolderTurn) for its whole life: a save
//      that cannot have it within the turn's wait places nothing. In its turn it finishes what
//      cut-off saves left, and chooses the pictures' names: a picture another data file in the
//      folder names is never replaced; the copy gets a free name, which the data file names.
//   1. Its record file ".picture-" and six letters or digits is made in the images folder, locked
//      for the save's life, and its first line written. Each picture is copied beside it as the
//      record's name followed by "." and the copy's number, made new; the record names each copy
//      once it is made, and each copy is on the disk before the record names the data file.
//      Nothing the data file names has changed yet.
//   2. The data file is written to its temporary file (Files::WriteFileAtomically).
//   3. The save writes into its record the data file's name and path and what the temporary file
//      holds (its size and a hash), and its end line, and puts the record on the disk.
//   4. The data file is put in place by a rename: from here on the new file is on disk.
//   5. Each copy is put in place of its name by a rename, keeping the mode of the picture it
//      replaces; then the record goes and the turn ends.
// A save cut off before its record was complete left the old data file with its old pictures: the
// next open or save of a file in the folder removes the copies its record names, and the record.
// One cut off later is judged by what the data files whose images folder this is hold: the file
// opened or saved and those beside it whose name gives the folder (a data file in another folder
// counts only where its own images folder is this very folder once links are resolved). When one of
// them holds what the record says, the save was cut off after step 4 (the pair may since have been
// copied, moved, renamed or re-plugged) and the copies still there are put in place: the pair is the
// new one. When none does, the save was cut off before step 4, or the pair was restored, changed or
// copied since: the pictures under their own names stay, and only the record's copies go. A record
// whose save still runs is locked and left alone; where the file system gives no locks nobody can
// tell, so nothing is removed and the open tells the user that the file's pictures may be from an
// earlier save. Only a record in the save's own form is ever acted on (every line one of its own, a
// last line cut in its writing only where it is the start of one), and only the copies it names, or
// the one it was about to name, empty: a user's file of a like name stays whatever it holds. A
// record of an earlier version (which named the data file by device and node numbers) is left
// alone, and so is its pair.
#include "platform/Files.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace GridShared {

// The steps of a save with pictures, in their order: a test stops the save at each.
enum class SaveStep {
    PicturesStaged, // every copy is beside its record
    DataWritten,    // the data file's temporary file is complete
    Recorded,       // the record names the data file and the copies
    DataPlaced,     // the new data file is in place
    PicturePlaced,  // one more copy is in place
};
// Called at each step of every save (none in the program). Returns the hook it replaces.
using SaveStepHook = std::function<void(SaveStep)>;
SaveStepHook SetSaveStepHook(SaveStepHook hook);
void ReachSaveStep(SaveStep step);

// Whether the images folder is still the one the save began in, for what the user is told.
enum class ImagesFolder { Same, Gone, Replaced };

// One save's copies in the images folder; whatever of its own is left goes with the object.
class PictureStaging {
public:
    explicit PictureStaging(const QString& imagesPath);
    ~PictureStaging();
    PictureStaging(const PictureStaging&) = delete;
    PictureStaging& operator=(const PictureStaging&) = delete;

    // Copies bytes beside the record (made with the first copy) for the picture name, and puts the
    // copy on the disk; false with the system's reason.
    bool add(const QString& name, const QByteArray& bytes, QString* error);
    // Step 3: the record of the data file at dataPath whose temporary file holds what dataKey
    // (Files::ContentKey) says. False when it could not be written, or when the images folder
    // is no longer the one the copies are in (folderChanged() then tells).
    bool record(const QString& dataPath, const QByteArray& dataKey, QString* error);
    // Step 5: puts every copy in place of its name; the names that could not be, and the system's
    // reason for the first of them.
    QStringList place(QString* error);
    // Removes the copies not put in place and the record.
    void discard();
    // The images folder as it is now, seen from the record.
    ImagesFolder folder();
    bool folderChanged() const { return folderChanged_; }
    // Whether another save's record, made within the last minutes, was in the folder beside this
    // one's at the record or at the end: where saves cannot take turns, the pair may be mixed.
    bool otherSaveSeen() const { return otherSaveSeen_; }
    void lookForOtherSaves();

private:
    struct Copy {
        QString name;
        QString staged; // empty once in place or removed
    };
    QString dir_;
    QFile record_;
    std::vector<Copy> copies_;
    bool folderChanged_ = false;
    bool otherSaveSeen_ = false;
};

// Finishes or undoes every save into the images folder at imagesPath that was cut off, as the
// steps above say, in the caller's turn on the folder (without it nothing is touched). The result
// tells whether the pictures of the data file dataPath may be from an earlier save (a cut-off save
// of it could not be finished, or nobody can tell), and why.
struct CutOffSaves {
    bool picturesUncertain = false;
    QString reason;
    // What the user is told when a save of a data file in another folder, whose images folder
    // leads to this one, was finished and the file opened does not hold what it saved.
    QString sharedFolder;
};
CutOffSaves FinishCutOffSaves(const QString& imagesPath, const QString& dataPath,
                              const Files::FolderTurn& turn);

} // namespace GridShared
