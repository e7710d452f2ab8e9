#pragma once
// The pictures of a data file save, copied into the images folder beside the data file so that the
// pair on disk always belongs together.
//
// A data file names its pictures by their file names in the images folder, so the new file and the
// old one may name the same picture file with different contents, and no order of the two
// replacements alone can keep the pair matched when the program ends between them. A save with
// pictures therefore goes in these steps:
//   1. Its record file ".picture-" and six letters or digits is made in the images folder and locked
//      for the save's life; each picture is copied beside it as the record's name followed by "."
//      and the copy's number. Nothing the data file names has changed yet.
//   2. The data file is written to its temporary file (Files::WriteFileAtomically).
//   3. Taking its turn on the images folder (Files::FolderTurn), the save writes into its record the
//      data file's name, the identity of the temporary file (it keeps it through the rename), and
//      the picture name of each copy.
//   4. The data file is put in place by a rename: from here on the new file is on disk.
//   5. Each copy is put in place of its name by a rename; then the record goes and the turn ends.
// A save cut off before step 4 left the old data file with its old pictures: the next open or save
// of a file in the folder removes its copies and record. One cut off after step 4 left the new data
// file with a record that names it (the identity matches): the next open or save puts the copies
// still there in place, and the pair is the new one. A record whose save still runs is locked, and
// is left alone; where the file system gives no locks nobody can tell, so nothing is removed and the
// open tells the user that the file's pictures may be from an earlier save.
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

// One save's copies in the images folder; whatever of its own is left goes with the object.
class PictureStaging {
public:
    explicit PictureStaging(const QString& imagesPath);
    ~PictureStaging();
    PictureStaging(const PictureStaging&) = delete;
    PictureStaging& operator=(const PictureStaging&) = delete;

    // Copies bytes beside the record (made with the first copy) for the picture name; false with
    // the system's reason.
    bool add(const QString& name, const QByteArray& bytes, QString* error);
    // Step 3: the record of the data file at dataPath whose temporary file has dataIdentity.
    bool record(const QString& dataPath, const QByteArray& dataIdentity, QString* error);
    // Step 5: puts every copy in place of its name; the names that could not be, and the system's
    // reason for the first of them.
    QStringList place(QString* error);
    // Removes the copies not put in place and the record.
    void discard();

private:
    struct Copy {
        QString name;
        QString staged; // empty once in place or removed
    };
    QString dir_;
    QFile record_;
    std::vector<Copy> copies_;
};

// Finishes or undoes every save into the images folder at imagesPath that was cut off, as the
// steps above say, in the caller's turn on the folder (without it nothing is touched). The result
// tells whether the pictures of the data file dataPath may be from an earlier save (a cut-off save
// of it could not be finished, or nobody can tell), and why.
struct CutOffSaves {
    bool picturesUncertain = false;
    QString reason;
};
CutOffSaves FinishCutOffSaves(const QString& imagesPath, const QString& dataPath,
                              const Files::FolderTurn& turn);

} // namespace GridShared
