// The cell-picture window as a user works it, with a file chooser installed: the cell the buttons
// act on, choosing, attaching and detaching with the marks they leave, the size a picture gives the
// window, pictures that cannot be shown and a full picture table.
#include "ExtrasWindow.h"
#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "datawindow/frmGridImage.h"

#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>

using namespace GridShared;
using namespace GridStreams;

namespace {

// Line 1: 10 (unit 0) and 20 (unit 1); line 2: 30 with the picture a.jpg attached as index 1.
class PictureWindowTest : public ExtrasWindow::DataWindowTest {
protected:
    void SetUp() override {
        // Every file the tests write and choose lives in this temporary directory, so a failed
        // creation stops the test before any path is built from it.
        ASSERT_TRUE(dir.isValid());
        picture(QStringLiteral("a.jpg"), 200, 100);
        Open({RS(), V(10), V(20, 0, 1), RS(), V(30, MarkPicture)});
        // The attachment is set by hand rather than through the window, so each test starts with
        // one picture already known at index 1, on the record holding 30; tests that need an
        // unreadable attachment overwrite ImagePaths[1] afterwards.
        Workspace::get().slot(0).Cells[4].ImageIdx = 1;
        Workspace::get().slot(0).ImagePaths[1] = path(QStringLiteral("a.jpg"));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A picture file of that size in pixels: a measuring point on a plate.
    void picture(const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient plate(0, 0, width, height);
        plate.setColorAt(0, QColor(0x9A, 0xA4, 0xAC));
        plate.setColorAt(1, QColor(0x4A, 0x52, 0x5A));
        p.fillRect(image.rect(), plate);
        p.setPen(QPen(QColor(0xE0, 0x40, 0x30), 3));
        // The circle and the cross scale with the height, so any size asked for still draws a
        // mark; only the pixel size matters to the tests.
        p.drawEllipse(QPoint(width / 2, height / 2), height / 5, height / 5);
        p.drawLine(width / 2 - height / 3, height / 2, width / 2 + height / 3, height / 2);
        p.drawLine(width / 2, height / 6, width / 2, height * 5 / 6);
        p.end();
        // ASSERT_TRUE returns only from this helper, but the failure is still recorded and fails
        // the calling test.
        ASSERT_TRUE(image.save(path(name)));
    }
    // Opens the window on (row, col) by the picture panel of the status row.
    frmGridImage* openOn(int row, int col) {
        // The cell is made current before panel(3) opens the window, because the window works on
        // the cell current when it opens; Forms::find gives null if no window opened, which
        // callers check with ASSERT_TRUE.
        go(row, col);
        panel(3);
        return Forms::find<frmGridImage>();
    }
    void choose(frmGridImage* w, const QString& name) {
        // The queued answer is what the installed chooser returns to its next request, so it must
        // be queued before the click that makes the request; a click with nothing queued is taken
        // as a cancel, as in ACancelledChoiceChangesNothing.
        dialogs.answers.push_back(path(name));
        w->xcmdImageGet->click();
    }
    // The whole title: the label's text, or its tip when the text was shortened to fit its line.
    QString title(frmGridImage* w) const {
        const QLabel* label = w->lblGridExtraTitle;
        // The tip is preferred when set because a shortened text would fail exact comparisons; a
        // title that fits leaves the tip empty.
        return label->toolTip().isEmpty() ? label->text() : label->toolTip();
    }

    QTemporaryDir dir;
    TestSupport::FileDialogAnswers dialogs;
    // A reference into dialogs that sees each request in order; it is declared after dialogs
    // because members are built in declaration order and it must bind to a built object.
    const std::vector<CommonDialog::Request>& requests = dialogs.requests;
};

TEST_F(PictureWindowTest, TheButtonsActOnTheCellCurrentAtTheClick) {
    frmGridImage* w = openOn(1, 1);
    ASSERT_TRUE(w);
    EXPECT_EQ(title(w), QStringLiteral("T103: 1,1 T104 FIRST")) << "a cell without a picture";
    EXPECT_EQ(w->outer()->size(), QSize(497, 88)) << "the designed size";
    // The cell moves after the window opened; the chooser's title and the attachment below follow
    // this cell, not the one the window opened on.
    go(2, 1);
    choose(w, QStringLiteral("a.jpg"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, QStringLiteral("T964"));
    // With text 964 in English, go(2, 1) shows as cell 1, 2, the same order as in the window's
    // title.
    TestSupport::UseEnglishTexts({964});
    choose(w, QStringLiteral("a.jpg"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].title, QStringLiteral("Find a picture for cell 1, 2 of FIRST"));
    EXPECT_EQ(requests[0].filter, QStringLiteral("T106T43"));
    // Choosing keeps the chosen file's folder, with a trailing slash, as the folder the next
    // choice starts in.
    EXPECT_EQ(ConfigManager::CfgText()[CfgT::PictureFolder], dir.path() + QLatin1Char('/'));
    EXPECT_EQ(title(w), QStringLiteral("T103: 1,2 T104 FIRST")) << "choosing attaches nothing";
    w->xcmdImageAdd->click();
    EXPECT_EQ(record(2, 1).Flags, ItemValue | MarkPicture);
    // Index 2 because the setup's attachment already holds index 1.
    EXPECT_EQ(record(2, 1).ImageIdx, 2);
    EXPECT_EQ(record(2, 1).Value, 20.0f);
    EXPECT_EQ(record(2, 1).Unit, 1);
    EXPECT_EQ(record(1, 1).Flags, ItemValue) << "the cell the window opened on keeps its record";
    EXPECT_EQ(record(1, 1).ImageIdx, 0);
    EXPECT_EQ(record(1, 1).Value, 10.0f);
    EXPECT_EQ(record(1, 1).Unit, 0);
    EXPECT_EQ(Workspace::get().slot(0).ImagePaths[2], path(QStringLiteral("a.jpg")));
    EXPECT_TRUE(title(w).endsWith(QStringLiteral(" [a.jpg]"))) << qPrintable(title(w));
    // PictureMark left at 0 marks an attached cell bold; the italic test sets it to 1.
    EXPECT_TRUE(look(2, 1).bold) << "the picture mark of setting 0";

    // Asking for the window while it is open brings the same window forward without loading the
    // new cell, so its title still names a.jpg.
    go(1, 1);
    panel(3);
    EXPECT_EQ(Forms::find<frmGridImage>(), w);
    EXPECT_TRUE(title(w).endsWith(QStringLiteral(" [a.jpg]"))) << "a loaded window only comes forward";
    w->xcmdClose->click();
    EXPECT_FALSE(Forms::find<frmGridImage>());
}

TEST_F(PictureWindowTest, ACancelledChoiceChangesNothing) {
    frmGridImage* w = openOn(1, 2);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->ImageLoaded) << "the cell's own picture";
    EXPECT_EQ(title(w), QStringLiteral("T103: 2,1 T104 FIRST [a.jpg]"));
    // A folder set after the window opened is where the chooser starts, and the cancel leaves it
    // as it was.
    ConfigManager::CfgText()[CfgT::PictureFolder] = QStringLiteral("/elsewhere/");
    // Nothing is queued, so this request is cancelled; the loaded picture, its name, its folder
    // and the title all stay.
    w->xcmdImageGet->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].initDir, QStringLiteral("/elsewhere/"));
    EXPECT_EQ(ConfigManager::CfgText()[CfgT::PictureFolder], QStringLiteral("/elsewhere/"));
    EXPECT_TRUE(w->ImageLoaded);
    EXPECT_EQ(w->ImageFileName, QStringLiteral("a.jpg"));
    EXPECT_EQ(w->ImageFolder, dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(w->imgImage->pixmap().isNull());
    EXPECT_EQ(title(w), QStringLiteral("T103: 2,1 T104 FIRST [a.jpg]"));
}

TEST_F(PictureWindowTest, AnItalicMarkComesAndGoesAndEachAttachmentTakesANewIndex) {
    // 1 chooses the italic mark.
    ConfigManager::CfgInt()[CfgI::PictureMark] = 1;
    frmGridImage* w = openOn(1, 1);
    ASSERT_TRUE(w);
    choose(w, QStringLiteral("a.jpg"));
    w->xcmdImageAdd->click();
    EXPECT_TRUE(look(1, 1).italic);
    EXPECT_EQ(record(1, 1).ImageIdx, 2);
    w->xcmdImageDel->click();
    EXPECT_FALSE(look(1, 1).italic);
    EXPECT_EQ(record(1, 1).Flags, ItemValue);
    // Detaching empties the path only at this cell's index; index 1 of the other cell stays.
    EXPECT_TRUE(Workspace::get().slot(0).ImagePaths[2].isEmpty());
    EXPECT_EQ(Workspace::get().slot(0).ImagePaths[1], path(QStringLiteral("a.jpg")))
        << "another cell's picture stays";
    EXPECT_EQ(title(w), QStringLiteral("T103: 1,1 T104 FIRST"));
    EXPECT_TRUE(w->ImageLoaded) << "the picture stays on view";
    // The picture stays loaded after detaching, so Attach works again without choosing; the freed
    // index 2 is not reused, the new one is 3, and ImageCount counts every index handed out.
    w->xcmdImageAdd->click();
    EXPECT_EQ(record(1, 1).ImageIdx, 3);
    EXPECT_TRUE(look(1, 1).italic);
    EXPECT_EQ(Workspace::get().slot(0).ImageCount, 3);
}

TEST_F(PictureWindowTest, APictureIsCutToTheMainWindowOrCentredWhenNarrow) {
    // At 15 twips a pixel: 1000 px is 15000 twips, and the wide picture's 1334 px are 20010 twips,
    // wider than the main window.
    main->resize(1000, 900);                        // 15000 twips wide
    picture(QStringLiteral("wide.png"), 1334, 100); // 20010 twips
    picture(QStringLiteral("narrow.png"), 200, 100);
    frmGridImage* w = openOn(1, 1);
    ASSERT_TRUE(w);
    const QWidget* area = w->outer()->parentWidget();
    choose(w, QStringLiteral("wide.png"));
    EXPECT_EQ(w->imgImage->width(), area->width() - w->outer()->x()) << "cut at the area's edge, not scaled";
    EXPECT_EQ(w->imgImage->pixmap().width(), 1334);
    EXPECT_EQ(w->outer()->geometry().right(), area->width() - 1);
    // 2940 twips over 15 gives 196 px, of which the picture's 100 px are 1500 twips.
    EXPECT_EQ(w->outer()->height(), (1440 + 1500) / 15);
    // 480 and 975 twips are 32 and 65 px, so the picture starts below the buttons at their
    // designed place.
    EXPECT_EQ(w->xcmdClose->y(), 480 / 15) << "the buttons as drawn, the picture under them";
    EXPECT_EQ(w->imgImage->y(), 975 / 15);
    choose(w, QStringLiteral("narrow.png"));
    EXPECT_EQ(w->outer()->width(), 502) << "7530 twips";
    // The window is 502 px wide and the picture 200, so (502 - 200) / 2 = 151 px stand on either
    // side.
    EXPECT_EQ(w->imgImage->x(), 151) << "centred";
    EXPECT_EQ(w->imgImage->width(), 200);
}

// A click meant for a button lands on it after a picture was chosen: the buttons stay where they
// stood, the picture coming under them and cut at the area's foot; Attach takes the click there.
TEST_F(PictureWindowTest, TheButtonsStayWhereTheyStoodWhenAPictureIsChosen) {
    picture(QStringLiteral("tall.png"), 200, 700);
    picture(QStringLiteral("wide.png"), 1500, 100);
    const struct {
        const char* name;
        QSize main;
        int row;
        const char* chosen;
    } cases[] = {
        {"a small picture", {1200, 900}, 1, "a.jpg"},
        {"a picture taller than the room below", {1200, 900}, 1, "tall.png"},
        {"a picture wider than the main window", {1200, 900}, 1, "wide.png"},
        {"a low main window", {1200, 420}, 1, "tall.png"},
        {"over the cell's own picture", {1200, 900}, 2, "tall.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->resize(c.main);
        // Events are processed so the resize and the window's layout settle before any position is
        // read.
        QApplication::processEvents();
        frmGridImage* w = openOn(c.row, 1);
        ASSERT_TRUE(w);
        QApplication::processEvents();
        const std::array<QPushButton*, 4> buttons = {w->xcmdImageGet, w->xcmdImageAdd, w->xcmdImageDel,
                                                     w->xcmdClose};
        std::array<QPoint, 4> before;
        for (size_t k = 0; k < buttons.size(); ++k)
            before[k] = buttons[k]->mapToGlobal(buttons[k]->rect().center());
        choose(w, QString::fromLatin1(c.chosen));
        QApplication::processEvents();
        ASSERT_TRUE(w->ImageLoaded);
        for (size_t k = 0; k < buttons.size(); ++k)
            EXPECT_EQ(buttons[k]->mapToGlobal(buttons[k]->rect().center()), before[k])
                << buttons[k]->text().toStdString();
        // (the picture whole inside the area)
        const QWidget* area = w->outer()->parentWidget();
        EXPECT_TRUE(QRect(QPoint(), area->size()).contains(w->outer()->geometry()));
        // childAt finds the widget on top at that point, so a picture laid over the button would
        // be found instead of Attach.
        QWidget* under = main->childAt(main->mapFromGlobal(before[1]));
        ASSERT_EQ(under, w->xcmdImageAdd);
        clickOn(under);
        EXPECT_TRUE(record(c.row, 1).Flags & MarkPicture);
        // ImageCount is the newest index handed out, so its path is the file just attached.
        EXPECT_EQ(Workspace::get().slot(0).ImagePaths[Workspace::get().slot(0).ImageCount],
                  path(QString::fromLatin1(c.chosen)));
        // Detaching and closing let the next case open a fresh window on an unmarked cell.
        w->xcmdImageDel->click();
        w->xcmdClose->click();
        QApplication::processEvents();
    }
}

TEST_F(PictureWindowTest, APictureThatCannotBeShownIsNotAttached) {
    // A bare name with no folder is not found as a file, so the window opens with the picture
    // hidden and T419 with the name after the title.
    Workspace::get().slot(0).ImagePaths[1] = QStringLiteral("a.jpg"); // a bare name
    frmGridImage* w = openOn(1, 2);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->ImageLoaded);
    EXPECT_TRUE(w->imgImage->isHidden());
    EXPECT_EQ(title(w), QStringLiteral("T103: 2,1 T104 FIRST [a.jpg]  (T419 a.jpg)"));
    w->xcmdImageAdd->click();
    // Attach does nothing with no picture loaded: ImageCount stays at the setup's 1.
    EXPECT_EQ(Workspace::get().slot(0).ImageCount, 1);

    QFile text(path(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // A file that is not a picture and a file that does not exist fail alike, leaving the designed
    // size and an unmarked cell.
    for (const QString& name : {QStringLiteral("notes.jpg"), QStringLiteral("missing.jpg")}) {
        go(1, 1);
        choose(w, name);
        EXPECT_FALSE(w->ImageLoaded) << qPrintable(name);
        EXPECT_TRUE(title(w).endsWith(QStringLiteral("(T419 ") + name + QLatin1Char(')')))
            << qPrintable(title(w));
        EXPECT_EQ(w->outer()->size(), QSize(497, 88));
        w->xcmdImageAdd->click();
        EXPECT_EQ(record(1, 1).Flags, ItemValue) << qPrintable(name);
    }
}

// A picture with a long name that cannot be shown: the title keeps its start and the name's end in view,
// the name gives way in its middle and the whole title is the label's tip.
TEST_F(PictureWindowTest, ALongTitleKeepsTheReasonInView) {
    const QString name =
        QStringLiteral("a-picture-of-the-measuring-point-by-the-north-door-of-hall-three.jpg");
    Workspace::get().slot(0).ImagePaths[1] = name;
    frmGridImage* w = openOn(1, 2);
    ASSERT_TRUE(w);
    QLabel* label = w->lblGridExtraTitle;
    // The shown text fits within the label's content width.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("T103: 2,1 T104 FIRST")))
        << qPrintable(label->text());
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("hall-three.jpg)"))) << qPrintable(label->text());
    EXPECT_TRUE(label->toolTip().contains(name));

    // A short one shows whole, with no tip.
    Workspace::get().slot(0).ImagePaths[1] = QStringLiteral("a.jpg");
    // unload closes the window so openOn builds a new one from the new path; an open window would
    // only come forward with its old title.
    w->unload();
    w = openOn(1, 2);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->lblGridExtraTitle->text().endsWith(QStringLiteral("  (T419 a.jpg)")))
        << qPrintable(w->lblGridExtraTitle->text());
    EXPECT_TRUE(w->lblGridExtraTitle->toolTip().isEmpty());
}

TEST_F(PictureWindowTest, TheTitleDragsTheWindow) {
    frmGridImage* w = openOn(1, 1);
    ASSERT_TRUE(w);
    const QPoint before = w->outer()->pos();
    QLabel* title = w->lblGridExtraTitle;
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(10, 5));
    // The move is built by hand so it carries the held left button; pressed at (10, 5) and moved
    // to (40, 25), the window must move by (30, 20).
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 25), title->mapToGlobal(QPointF(40, 25)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(title, &move);
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(40, 25));
    EXPECT_EQ(w->outer()->pos(), before + QPoint(30, 20));
}

TEST_F(PictureWindowTest, AnAttachmentPastTheThousandthIndexIsRefused) {
    // With 1000 indices handed out, the next attachment is refused with message T69, leaving the
    // record, the count and the title untouched.
    Workspace::get().slot(0).ImageCount = 1000;
    frmGridImage* w = openOn(1, 1);
    ASSERT_TRUE(w);
    choose(w, QStringLiteral("a.jpg"));
    w->xcmdImageAdd->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("T69"));
    EXPECT_EQ(record(1, 1).Flags, ItemValue);
    EXPECT_EQ(Workspace::get().slot(0).ImageCount, 1000);
    EXPECT_FALSE(title(w).contains(QLatin1Char('[')));
}

// The window with a picture, as docs/cell-picture.png shows it (written there when
// TARNOVISTA_DOCS_DIR names the folder).
TEST_F(PictureWindowTest, PictureOfTheWindow) {
    // Texts are set so the saved picture shows words rather than text numbers.
    LanguageManager::LangText()[Txt::Close] = QStringLiteral("Close");
    LanguageManager::LangText()[Txt::GridChoose] = QStringLiteral("Choose");
    LanguageManager::LangText()[Txt::GridAttach] = QStringLiteral("Attach");
    LanguageManager::LangText()[Txt::GridDetach] = QStringLiteral("Detach");
    LanguageManager::LangText()[Txt::GridCellPictureTitle] = QStringLiteral("Picture of cell");
    LanguageManager::LangText()[Txt::GridIn] = QStringLiteral("in");
    picture(QStringLiteral("weld-seam.jpg"), 420, 240);
    Workspace::get().slot(0).ImagePaths[1] = path(QStringLiteral("weld-seam.jpg"));
    frmGridImage* w = openOn(1, 2);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->ImageLoaded);
    EXPECT_EQ(w->xcmdImageAdd->text(), QStringLiteral("Attach"));
    const QString docs = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    // The picture is written only when the variable names a folder, so ordinary runs write nothing
    // outside the temporary directory.
    if (!docs.isEmpty()) {
        EXPECT_TRUE(w->outer()->grab().save(docs + QStringLiteral("/cell-picture.png")));
    }
}

} // namespace
