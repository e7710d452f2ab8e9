#pragma once
// The cell-picture window: the picture of the data window's current cell, at its natural size (cut,
// never scaled, where the main window is too small), and four buttons to choose a picture file,
// attach it to the cell, detach the cell's picture and close. The buttons act on the data window's
// current cell at the moment of the click.
#include "platform/ChildWindow.h"
#include "platform/Pictures.h"

#include <QImage>
#include <QString>

class Workspace;

class PictureBox;
class QLabel;
class QPushButton;

class frmGridImage : public ChildWindow {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 7455; // twips
    static constexpr int DesignHeight = 1320;
    static constexpr int NarrowWidth = 7530; // the window's width around a narrow picture
    // Pictures are decoded within this much memory; a larger one cannot be shown.
    static constexpr int AllocationLimitMb = Pictures::AllocationLimitMb;

    explicit frmGridImage(Workspace& ws);
    // The open files this window shows and works on.
    Workspace& ws_;

    // Opens the window on the current cell, or brings it forward while it is loaded (it then keeps
    // the picture and title it shows).
    static void Request(Workspace& ws);

    void Load() override;
    // Shows the picture file and fits picture, strip, buttons and window to it; a file that cannot
    // be shown leaves no picture and the window at its designed size. True when the picture loaded.
    bool ShowImage(const QString& filePathName);

    void xcmdImageGet_Click();
    void xcmdImageAdd_Click();
    void xcmdImageDel_Click();
    void xcmdClose_Click();

    // Where picture, strip, buttons and window go for a picture of that natural size (twips) in a
    // main window of that size, with `roomRight` and `roomBelow` twips of the main window's area right
    // of and below the window's top-left corner. The buttons keep their place at the top of the strip
    // (where a click that was meant for them still lands) and the picture lies under them, cut (never
    // scaled) at 0.9 x the main window's width and 0.8 x its height less 1100, and at the room right
    // of and below the window, so the window grows where it stands; it is centred in a window 7530
    // wide (where the room allows, else as drawn) when narrower than the designed window, else the
    // window is as wide as the cut allows.
    // A picture keeps MinShownHeight of its height where the room below is less.
    static constexpr double MinShownHeight = 750;
    struct Fit {
        double picLeft = 0, picTop = 0, picWidth = 0, picHeight = 0;
        double windowWidth = 0, windowHeight = 0, stripWidth = 0, stripHeight = 0, buttonTop = 0;
    };
    static Fit FitPicture(double picWidth, double picHeight, double mainWidth, double mainHeight,
                          double roomRight, double roomBelow);
    // The picture in a file, decoded within the allocation limit; a null image for a path that is
    // empty or relative, a missing or unreadable file, or anything but a picture.
    static QImage ReadPicture(const QString& path);
    // The title line: "<103>: <column>,<row> <104> <file name>" and the suffix.
    static QString TitleText(Workspace& ws, const QString& suffix);

    QLabel* lblGridExtraTitle;
    PictureBox* picGridImage;
    QLabel* imgImage;
    QPushButton* xcmdImageGet;
    QPushButton* xcmdImageAdd;
    QPushButton* xcmdImageDel;
    QPushButton* xcmdClose;

    // The picture on view: its file name and folder (with its closing separator), and whether it
    // loaded.
    QString ImageFileName;
    QString ImageFolder;
    bool ImageLoaded = false;

private:
    void paintStrip();
    void designLayout();
    void showTitle();
    void fitTitle();

    QString suffix_;     // the cell's picture part of the title
    QString failedName_; // the file name of a picture that could not be shown, else empty
};
