#pragma once
// The pictures of a data file save, stored in the images folder beside the data file.
//
// A save never replaces or removes a file in the images folder, so nothing any data file names
// there ever changes. A picture whose bytes already stand there, under its own name or one of its
// numbered names ("name_2.ext", "name_3.ext", ...), is named as that file and nothing is written;
// any other picture is written as a new file under the first of those names that no file there has
// (Files::WriteNewFile: never in the place of a file another save made meanwhile), and the folder
// goes on the disk with it. Only then is the data file, which names those pictures, put in place by
// its one rename: before that rename the old data file names the old pictures, after it the new one
// names pictures already on the disk. A save cut off at any moment leaves one pair or the other and
// nothing to finish; at most a picture that no data file names, which stays and harms nothing (a
// later save of the same picture names it). So an open reads its data file and the pictures it
// names, and neither an open nor a save reads another data file, waits for another save or asks
// which data file a picture belongs to, whatever folder, link, case rule or lock service lies under
// the images folder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace GridShared {

// The steps of a save with pictures, in their order: a test stops the save at each.
enum class SaveStep {
    PictureStored, // one more picture was written into the images folder
    DataWritten,   // the data file's temporary file is complete
    DataPlaced,    // the new data file is in place
};
// Called at each step of every save (none in the program). Returns the hook it replaces.
using SaveStepHook = std::function<void(SaveStep)>;
SaveStepHook SetSaveStepHook(SaveStepHook hook);
void ReachSaveStep(SaveStep step);

// "name_2.ext" for the second picture of a name, and so on, shortened at the end of its name part
// where it would be longer than limit bytes in the file system's encoding; n = 1 gives the name
// itself, shortened alike.
QString NumberedName(const QString& name, int n, int limit = 255);

// The pictures of one save in the images folder at imagesPath.
class PictureStore {
public:
    explicit PictureStore(const QString& imagesPath);

    // The name in the images folder of the picture at source, whose own name (as the data file
    // gives it back) is name: stored as said above. Empty, with the sentence for the user in
    // failure, when its bytes could not be read whole or it could not be written.
    QString store(const QString& source, const QString& name, QString* failure);
    // Whether the save wrote any picture.
    bool wroteAny() const { return wrote_; }
    // The names of the pictures stored or found there, each once: each must still be in the folder
    // when the data file is put in place.
    const QStringList& names() const { return onDisk_; }

private:
    // A file of the folder that holds exactly bytes (its size first, then its bytes).
    bool holds(const QString& name, const QByteArray& bytes) const;
    // Records that the picture at source is the folder's file name.
    QString found(const QString& source, const QString& name);
    // The folder's file names, listed once a save.
    const QStringList& listed();

    QString dir_;
    int nameLimit_;
    bool wrote_ = false;
    bool listedOnce_ = false;
    QStringList listed_;
    std::map<QString, QString> nameOfSource_;
    QStringList onDisk_;
};

} // namespace GridShared
