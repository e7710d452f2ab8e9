// The main window's data-file commands driven through the dialogs' test handler: open with its
// extension lock and instrument takeover, save as data file or CSV, the pane layout and close.
#include "core/DevVarTags.h"
#include "core/General.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/DataFileCommands.h"
#include "data/DataFileTestSupport.h"
#include "datawindow/frmGrid.h"
#include "menus_fixture.h"
#include "platform/BusyCursor.h"
#include "platform/CodePage.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <optional>

using namespace DataFileTest;

namespace {

// Starts the main window through StartedMainWindow, swaps in the real open and save commands, and
// answers the file dialogs from a queue: answers gives each dialog's file in turn, requests
// records what each dialog asked. Files are written to a temporary folder per test.
class DataFileCommandsTest : public MainWindowTest::StartedMainWindow {
protected:
    void SetUp() override {
        // The base set-up comes first; a failed folder check then stops the set-up before the
        // English texts are loaded.
        StartedMainWindow::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The failure texts name the file: they are read with their markers filled in.
        TestSupport::UseEnglishTexts({934, 940, 944, 945, 946, 947, 948});
    }
    // The real commands, not the recorders of the menu tests.
    void adjust(MDIMain::Services& s) override {
        // Only the two data-file services are replaced; every other service stays as the base
        // fixture's recorder.
        const MDIMain::Services real = MDIMain::DefaultServices();
        s.openDataFile = real.openDataFile;
        s.saveDataFile = real.saveDataFile;
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // A data file of the small slot as an instrument of that model with those units saved it.
    void MakeFile(const QString& name, const QString& model, const QStringList& units,
                  std::optional<uint8_t> readingsUnit = std::nullopt,
                  const std::function<void()>& shape = {}) {
        // Slot 4 is used as scratch. It is filled without a picture path, so cell 7's picture mark
        // is cleared so that the cell does not refer to a picture.
        FillSmallSlot(4, QString());
        Workspace::get().slot(4).Cells[7].Flags &= ~MarkPicture;
        // When given, every value cell carries that unit, so the file's readings name one unit;
        // otherwise they keep the units FillSmallSlot gave them.
        if (readingsUnit)
            for (CellRec& rec : Workspace::get().slot(4).Cells)
                if (KindOf(rec) == ItemValue) rec.Unit = *readingsUnit;
        // The model and units are set in the global tables, where the writer takes them as the
        // saving instrument's.
        DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = model;
        // All 16 unit entries are set: the first units.size() are in use with those names, the
        // rest unused with empty names from value().
        for (int k = 0; k < 16; ++k) {
            UnitManager::Units()[k].InUse = k < units.size();
            UnitManager::Units()[k].Name = units.value(k);
        }
        // shape changes more global state, e.g. unit conversions or grid bits, before the file is
        // written.
        if (shape) shape();
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(4), dir.path(), name).ok);
        // The slot and the globals are restored after writing, so each Open has to take model and
        // units from the file, not from what MakeFile left behind.
        Workspace::get().slot(4).FileInfo = FileInfoRec();
        FreeSlot(Workspace::get().slot(4));
        DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = QString();
        // Replaces the whole table with a fresh one, which also discards what shape changed.
        UnitManager::Units() = UnitManager::UnitTable();
    }
    // The answer is queued before the menu fires. With the queue empty, the dialog counts as
    // cancelled, as the save test's last trigger shows.
    void Open(const QString& name) {
        answers.push_back(path(name));
        window->mnuFileDataOpen->trigger();
    }

    QTemporaryDir dir;
    TestSupport::FileDialogAnswers dialogs;
    // References into dialogs, so tests queue answers and read requests by shorter names.
    std::deque<QString>& answers = dialogs.answers;
    std::vector<CommonDialog::Request>& requests = dialogs.requests;
};

// Texts outside the English set show as T followed by their number, so filters and titles are
// compared with those.
TEST_F(DataFileCommandsTest, TheExtensionOfATitle) {
    using namespace DataFileCommands;
    EXPECT_EQ(OpenExtension("run.wxx"), "WXX");
    // The extension is everything after the first point, upper-cased.
    EXPECT_EQ(OpenExtension("my.data.tvd"), "DATA.TVD");
    EXPECT_EQ(OpenExtension("RUN"), "RUN");
    EXPECT_EQ(OpenExtension("run"), "run") << "a title without a point is compared as typed";
    // A title without a point is not accepted even when only the case differs; "*" accepts any
    // extension.
    EXPECT_FALSE(ExtensionAllowed("run", "RUN"));
    EXPECT_TRUE(ExtensionAllowed("TVD", "*"));
    EXPECT_TRUE(IsCsvTitle("out.cSv"));
    // Only the ending counts: no point is needed before csv, and its case is ignored.
    EXPECT_TRUE(IsCsvTitle("outcsv"));
    EXPECT_FALSE(IsCsvTitle("out.cs"));
    // Spaces and the characters |, ; and ) are removed, so " t|v;d) " offers tvd; an empty
    // extension falls back to wxx.
    EXPECT_EQ(SaveFilter(" t|v;d) "), "T64 tvd (*.tvd);;T65");
    EXPECT_EQ(SaveFilter(""), "T64 wxx (*.wxx);;T65");
    // The title is trimmed and gets the cleaned extension only when it has no point.
    EXPECT_EQ(SavedTitle(" run ", " t|v;d) "), "run.tvd");
    EXPECT_EQ(SavedTitle("run", ""), "run.wxx");
    EXPECT_EQ(SavedTitle("my.data", "tvd"), "my.data") << "a typed extension stays";
}

// Without a link, opening a file takes its instrument: model, serial 4711, model code and build
// all come from the file, as MakeFile sets none of them.
TEST_F(DataFileCommandsTest, OpenWithoutALinkTakesTheFilesInstrument) {
    MakeFile("first.tvd", "TV-105", {"Micrometre", "Mil"});
    MakeFile("second.tvd", "TV-105", {"Millimetre"});
    Open("first.tvd");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, CommonDialog::Kind::Open);
    EXPECT_EQ(requests[0].title, "T41");
    EXPECT_EQ(requests[0].filter, "T42T43");
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);
    EXPECT_TRUE(Workspace::get().slot(0).FileInfo.InUse);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.Name, "first");
    EXPECT_EQ(Workspace::get().OpenFileExt, "TVD");
    // The folder is remembered with a trailing slash.
    EXPECT_EQ(ConfigManager::CfgText()[CfgT::DataFolder], dir.path() + "/");
    EXPECT_TRUE(Forms::find<frmGrid>()) << "the data window shows the file";
    EXPECT_EQ(DevTables::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value),
              "TV-105");
    EXPECT_EQ(
        DevTables::ValueNumber(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::SerialNumber].Value),
        4711);
    EXPECT_EQ(LinkState::Get().ModelCode, 0x0105);
    EXPECT_EQ(LinkState::Get().VersionBuild, 0x0203);
    EXPECT_TRUE(window->lblPanel[1]->text().contains("TV-105")) << qPrintable(window->lblPanel[1]->text());
    // The unit selector lists the file's two units.
    EXPECT_EQ(window->scmbUnit->count(), 2);

    // A limit set just before the second open shows whether refilling the selector converts it.
    ConfigManager::CfgSingle()[CfgS::LowAlarm] = 12.5f;
    Open("second.tvd");
    EXPECT_EQ(Workspace::get().OpenGridCount, 2);
    // The second file has a single unit, which replaces the whole list.
    ASSERT_EQ(window->scmbUnit->count(), 1) << "one entry per unit of the second file";
    EXPECT_EQ(window->scmbUnit->itemText(0), "Millimetre");
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::LowAlarm], 12.5f) << "refilling the selector converts nothing";
    // No notices: without a link there is no instrument for the files to conflict with.
    EXPECT_TRUE(notices.empty());
}

TEST_F(DataFileCommandsTest, AFileReadWithoutALinkTakesTheUnitItsReadingsCarry) {
    // Every reading of mm.tvd carries unit 1, so opening it makes unit 1 the instrument's one unit
    // and the current one, shown as Millimetre.
    MakeFile("mm.tvd", "TV-105", {"Micrometre", "Millimetre"}, 1);
    MakeFile("mixed.tvd", "TV-105", {"Micrometre", "Millimetre", "Mil", "Inch"});
    Open("mm.tvd");
    ASSERT_EQ(Workspace::get().OpenGridCount, 1);
    EXPECT_EQ(LinkState::Get().OneUnit, 1);
    EXPECT_EQ(UnitManager::CurUnit(), 1);
    EXPECT_EQ(window->scmbUnit->currentText(), "Millimetre");
    // Its readings are the instrument's unit: none shows the red of a foreign unit.
    FlexGrid* cells = Forms::find<frmGrid>()->MSHGridMain[Workspace::get().CurGridSlot];
    // Only cells showing the two readings, 12.5 and 0.25, are checked; exactly two must be found.
    int readings = 0;
    for (int r = 1; r < cells->Rows(); ++r) {
        for (int c = 1; c < cells->Cols(); ++c) {
            if (cells->TextMatrix(r, c) != "12.5" && cells->TextMatrix(r, c) != "0.25") continue;
            cells->SetRow(r);
            cells->SetCol(c);
            EXPECT_NE(cells->CellForeColor(), 0x0000FF) << r << ',' << c;
            ++readings;
        }
    }
    EXPECT_EQ(readings, 2);

    // Readings of several units name no unit: the one taken before stays.
    Open("mixed.tvd");
    ASSERT_EQ(Workspace::get().OpenGridCount, 2);
    EXPECT_EQ(LinkState::Get().OneUnit, 1);
    EXPECT_EQ(UnitManager::CurUnit(), 1);
}

TEST_F(DataFileCommandsTest, AFileReadWithoutALinkShowsItsLayoutAndKeepsTheLimitsInItsUnit) {
    // Micrometre and millimetre, one conversion identity powers of ten apart.
    const auto lengths = [] {
        auto& u = UnitManager::Units();
        u[0].ConvId = u[1].ConvId = 7;
        u[0].Exponent = 0x86;
        u[1].Exponent = 0x83;
        u[0].Decimals = 0;
        u[1].Decimals = 3;
        u[0].Max = u[1].Max = 99999999;
    };
    // Saved with grid bits 0x2000 and readings in millimetres.
    MakeFile("rotated.tvd", "TV-105", {"Micrometre", "Millimetre"}, 1, [&] {
        lengths();
        DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = int32_t{0x2000}; // lines as rows
    });
    // The program shows micrometres, the limits kept in them, in an ordinary layout.
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = int32_t{0};
    UnitManager::Units()[0].InUse = UnitManager::Units()[1].InUse = true;
    lengths();
    UnitManager::CurUnit() = LinkState::Get().OneUnit = 0;
    auto& cfg = ConfigManager::CfgSingle();
    MainWindowTest::SetMicrometreLimits();
    // Distinct alarm colours let the checks below tell which limit a cell crossed.
    ConfigManager::CfgColor()[CfgC::LowAlarm] = 0x000010;
    ConfigManager::CfgColor()[CfgC::HighAlarm] = 0x000020;
    ConfigManager::CfgInt()[CfgI::OutOfRangeMark] = 0;

    // Opening takes the file's layout, making its one data line a single grid row, and switches to
    // millimetres, converting the limits into mm with that unit's three decimals.
    Open("rotated.tvd");
    ASSERT_EQ(Workspace::get().OpenGridCount, 1);
    FlexGrid* cells = Forms::find<frmGrid>()->MSHGridMain[Workspace::get().CurGridSlot];
    EXPECT_EQ(cells->Rows(), 2) << "its one data line is a grid row at once";
    ASSERT_EQ(UnitManager::CurUnit(), 1);
    EXPECT_FLOAT_EQ(cfg[CfgS::LowAlarm], 0.65f);
    EXPECT_FLOAT_EQ(cfg[CfgS::HighWarning], 0.9f);
    EXPECT_EQ(window->txtAlarm[1]->text(), "0.95");
    // 12.5 mm lies above the high alarm, 0.25 mm below the low one.
    std::map<QString, int32_t> backs;
    for (int r = 1; r < cells->Rows(); ++r)
        for (int c = 1; c < cells->Cols(); ++c) {
            cells->SetRow(r);
            cells->SetCol(c);
            backs[cells->TextMatrix(r, c)] = cells->CellBackColor();
        }
    EXPECT_EQ(backs["12.5"], 0x000020);
    EXPECT_EQ(backs["0.25"], 0x000010);
    EXPECT_TRUE(notices.empty());
}

TEST_F(DataFileCommandsTest, TheExtensionLocksAndAFailedReadKeepsIt) {
    // a.b.wxx locks "B.WXX"; bad.b.wxx has that same extension but damaged contents; RUN is
    // c.wxx's bytes under a name without a point.
    MakeFile("a.b.wxx", "TV-105", {"Micrometre"});
    MakeFile("c.wxx", "TV-105", {"Micrometre"});
    WriteBytes(path("bad.b.wxx"), "!_Global_!| 9|");
    WriteBytes(path("RUN"), ReadBytes(path("c.wxx")));

    Open("RUN"); // no point: no extension the reader can take
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, General::MessageKind::Error);
    EXPECT_EQ(notices[0].title, "T41");
    EXPECT_TRUE(notices[0].text.contains("RUN"));
    // "*" means no extension is locked, and ExtensionAllowed takes any extension against it.
    EXPECT_EQ(Workspace::get().OpenFileExt, "*") << "a failed read sets no extension";
    EXPECT_EQ(Workspace::get().OpenGridCount, 0);

    Open("a.b.wxx");
    EXPECT_EQ(Workspace::get().OpenFileExt, "B.WXX");
    // With B.WXX locked, c.wxx's WXX is refused with its own notice and nothing opens.
    Open("c.wxx");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].kind, General::MessageKind::Refused);
    EXPECT_EQ(notices[1].title, "T490");
    EXPECT_EQ(notices[1].text, "T491\r\nT492");
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);

    // bad.b.wxx passes the lock, but its read fails: the error names the file, while the lock,
    // count, slot 1 and tabs stay as they were.
    Open("bad.b.wxx");
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2].kind, General::MessageKind::Error);
    EXPECT_TRUE(notices[2].text.contains("bad.b.wxx")) << qPrintable(notices[2].text);
    EXPECT_EQ(Workspace::get().OpenFileExt, "B.WXX");
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);
    EXPECT_FALSE(Workspace::get().slot(1).FileInfo.InUse);
    ASSERT_TRUE(Forms::find<frmGrid>());
    EXPECT_EQ(Forms::find<frmGrid>()->atabGrids->count(), 1) << "no tab for a failed read";
}

TEST_F(DataFileCommandsTest, ASixthFileIsNotOpened) {
    MakeFile("run.wxx", "TV-105", {"Micrometre"});
    // Five opens fill every slot.
    for (int k = 0; k < 5; ++k) Open("run.wxx");
    EXPECT_EQ(Workspace::get().OpenGridCount, 5);
    EXPECT_TRUE(notices.empty());
    std::vector<QString> shown;
    // Collects each showing of the busy cursor; an empty list means no read began.
    BusyCursor::SetShownHandler([&shown] { shown.push_back(QStringLiteral("busy")); });
    Open("run.wxx");
    // Cleared before the checks, so an ASSERT that ends the test leaves no handler set.
    BusyCursor::SetShownHandler({});
    EXPECT_EQ(Workspace::get().OpenGridCount, 5);
    EXPECT_EQ(FindFreeSlot(Workspace::get()), NoSlot);
    ASSERT_EQ(notices.size(), 1u) << "the sixth file is refused aloud";
    EXPECT_EQ(notices[0].kind, General::MessageKind::Refused);
    EXPECT_EQ(notices[0].text, "T978");
    EXPECT_TRUE(shown.empty()) << "nothing was read";
}

// Reading a large file, or one that is no data file at all, takes seconds: the busy cursor is up
// meanwhile and gone when the command ends, however the read ended.
TEST_F(DataFileCommandsTest, TheReadShowsTheBusyCursor) {
    MakeFile("run.wxx", "TV-105", {"Micrometre"});
    // 200000 bytes of 'x': no data file, and slow enough to read that the cursor shows.
    WriteBytes(path("noise.wxx"), QByteArray(200000, 'x'));
    int shown = 0;
    // The handler checks the wait cursor is up while the read runs; its ASSERT leaves only the
    // lambda.
    BusyCursor::SetShownHandler([&shown] {
        ++shown;
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    });
    Open("noise.wxx");
    EXPECT_EQ(shown, 1);
    // The override cursor is gone after the failed read too.
    EXPECT_FALSE(QApplication::overrideCursor());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].text.contains("noise.wxx")) << qPrintable(notices[0].text);
    Open("run.wxx");
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(QApplication::overrideCursor());
    BusyCursor::SetShownHandler({});
}

TEST_F(DataFileCommandsTest, AnotherLinkedModelIsToldAndTheFileStaysOpen) {
    MakeFile("run.wxx", "TV-105", {"Micrometre"});
    // Linked to a TV-200 with its own unit; the file comes from a TV-105.
    LinkState::Get().Connected = true;
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = QStringLiteral("TV-200");
    UnitManager::Units()[0].Name = QStringLiteral("Linked unit");
    UnitManager::Units()[0].InUse = true;
    Open("run.wxx");
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, General::MessageKind::Refused);
    EXPECT_EQ(DevTables::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value),
              "TV-200")
        << "the link's instrument stays";
    // The file's units replace the linked instrument's even though its model is refused.
    EXPECT_EQ(UnitManager::Units()[0].Name, "Micrometre") << "the file's units replace the instrument's";

    // With the same model linked, the second open adds no notice.
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = QStringLiteral("TV-105");
    Open("run.wxx");
    EXPECT_EQ(Workspace::get().OpenGridCount, 2);
    EXPECT_EQ(notices.size(), 1u) << "the linked model is the file's";
}

TEST_F(DataFileCommandsTest, SaveWritesCsvOrTheNativeFile) {
    MakeFile("run.wxx", "TV-105", {"Micrometre"});
    Open("run.wxx");
    // The instrument's extension tvd is what the save dialog offers.
    DevTables::Get().DevVar[DevGroup::Data][DataTag::FileExtension].Value = QStringLiteral("tvd");
    // The name's spaces are trimmed for the title, and the slash becomes _ in the suggested file
    // name.
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral(" my/run ");
    answers.push_back(path("table.Csv"));
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].kind, CommonDialog::Kind::Save);
    EXPECT_EQ(requests[1].title, "T62 my/run");
    EXPECT_EQ(requests[1].fileName, "my_run");
    EXPECT_EQ(requests[1].filter, "T64 tvd (*.tvd);;T65");
    // A CSV ends with two CRLF line ends; the CSV folder is remembered apart from the data folder.
    EXPECT_TRUE(CodePage::ToUnicode(ReadBytes(path("table.Csv"))).endsWith("\r\n\r\n"));
    EXPECT_EQ(ConfigManager::CfgText()[CfgT::CsvFolder], dir.path() + "/");

    QTemporaryDir other;
    // A name without extension, saved from main tool image 2, is written as the native file with
    // the offered .tvd, and the data folder moves.
    answers.push_back(other.filePath("copy"));
    window->imgMainTools_Click(2);
    EXPECT_TRUE(ReadBytes(other.filePath("copy.tvd")).startsWith("!_Device_!|")) << "the offered extension";
    EXPECT_EQ(ConfigManager::CfgText()[CfgT::DataFolder], other.path() + "/");
    EXPECT_TRUE(notices.empty());

    // The folder does not exist, so the write fails with an error titled by the save command and
    // naming x.wxx.
    answers.push_back(path("missing/folder/x.wxx"));
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, General::MessageKind::Error);
    EXPECT_EQ(notices[0].title, "T62");
    EXPECT_TRUE(notices[0].text.contains("x.wxx")) << qPrintable(notices[0].text);

    // No answer is queued, so the dialog is cancelled and no notice is added.
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger(); // cancelled
    EXPECT_EQ(notices.size(), 1u);
}

// The type picked in the save dialog's list decides a name typed without extension: the CSV type
// writes CSV, the instrument's type its data file; a typed extension stays as typed.
TEST_F(DataFileCommandsTest, TheTypeChosenInTheSaveDialogIsTheTypeWritten) {
    MakeFile("run.wxx", "TV-105", {"Micrometre"});
    Open("run.wxx");
    DevTables::Get().DevVar[DevGroup::Data][DataTag::FileExtension].Value = QStringLiteral("tvd");
    // The CSV filter gets a real text so the picked type can be matched against it.
    LanguageManager::LangText()[Txt::GridCsvFilter] = QStringLiteral("CSV table (*.csv)");
    struct Case {
        const char* typed;
        const char* type;
        const char* written;
        bool csv;
    };
    const Case cases[] = {
        {"sheet", "CSV table (*.csv)", "sheet.csv", true},
        {"data", "T64 tvd (*.tvd)", "data.tvd", false},
        {"plain", "", "plain.tvd", false},
        {"typed.CSV", "T64 tvd (*.tvd)", "typed.CSV", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case queues a file name and the type picked in the dialog's list.
        answers.push_back(path(c.typed));
        dialogs.types.push_back(QString::fromLatin1(c.type));
        Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
        const QByteArray bytes = ReadBytes(path(c.written));
        ASSERT_FALSE(bytes.isEmpty());
        // Native data files begin with "!_Device_!|", CSV files do not.
        EXPECT_EQ(bytes.startsWith("!_Device_!|"), !c.csv);
    }
    // The native type is offered first, CSV second.
    EXPECT_EQ(requests.back().filter, "T64 tvd (*.tvd);;CSV table (*.csv)");
    EXPECT_TRUE(notices.empty());
}

TEST_F(DataFileCommandsTest, ASavedFileOfTheLinkedInstrumentOpensBesideItsOtherFiles) {
    // Two files of the linked model, one under the tvd extension and one under wxx; other.wxx is
    // another model's.
    MakeFile("run.tvd", "TV-105", {"Micrometre"});
    MakeFile("older.wxx", "TV-105", {"Micrometre"}); // saved under the fallback extension
    MakeFile("other.wxx", "TV-200", {"Micrometre"});
    // Linked as a connection leaves it: the instrument's extension locks the data window.
    LinkState::Get().Connected = true;
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = QStringLiteral("TV-105");
    DevTables::Get().DevVar[DevGroup::Data][DataTag::FileExtension].Value = QStringLiteral("tvd");
    // The lock is set as a connection would leave it.
    Workspace::get().OpenFileExt = QStringLiteral("TVD");
    Open("run.tvd");
    ASSERT_EQ(Workspace::get().OpenGridCount, 1);

    // Saved as "copy": the dialog's tvd is added.
    answers.push_back(path("copy"));
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
    EXPECT_TRUE(QFileInfo::exists(path("copy.tvd"))) << "saved with the extension the dialog offered";
    EXPECT_FALSE(QFileInfo::exists(path("copy.wxx")));
    Open("copy.tvd");
    EXPECT_EQ(Workspace::get().OpenGridCount, 2);
    // older.wxx is accepted although its WXX differs from the TVD lock, as a file of the same
    // model, and the lock stays TVD.
    Open("older.wxx");
    EXPECT_EQ(Workspace::get().OpenGridCount, 3) << "the program's own file of the linked instrument";
    EXPECT_EQ(Workspace::get().OpenFileExt, "TVD");
    EXPECT_TRUE(notices.empty());

    // Another model's file is refused despite having the accepted extension.
    Open("other.wxx");
    EXPECT_EQ(Workspace::get().OpenGridCount, 3) << "another instrument's file is refused";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, General::MessageKind::Refused);
}

TEST_F(DataFileCommandsTest, PaneLayoutIsKeptAndRestoredAndCloseFreesTheSlot) {
    MakeFile("run.wxx", "TV-105", {"Micrometre"});
    Open("run.wxx");
    frmGrid* grid = Forms::find<frmGrid>();
    ASSERT_TRUE(grid);
    // Restore before any save applies what the settings hold.
    auto& rect = ConfigManager::CfgWinRect();
    // Grid pane, then graph pane, each left, top, width, height, at 15 units per pixel: 150, 300,
    // 3000, 2400 become 10, 20, 200, 160.
    const int32_t stored[] = {150, 300, 3000, 2400, 1500, 600, 7500, 3000};
    std::copy(std::begin(stored), std::end(stored), rect.begin() + 28);
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpOpenOrg->trigger();
    EXPECT_EQ(grid->picGrid[0]->geometry(), QRect(10, 20, 200, 160));
    EXPECT_EQ(grid->picGraph[0]->geometry(), QRect(100, 40, 500, 200));

    // Saving reverses that: 2, 4, 300, 150 pixels are stored as 30, 60, 4500, 2250, and the graph
    // pane's values stay.
    grid->picGrid[0]->setGeometry(QRect(2, 4, 300, 150));
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSaveOrg->trigger();
    EXPECT_EQ(std::vector<int32_t>(rect.begin() + 28, rect.begin() + 32),
              (std::vector<int32_t>{30, 60, 4500, 2250}));
    EXPECT_EQ(std::vector<int32_t>(rect.begin() + 32, rect.begin() + 36),
              (std::vector<int32_t>{1500, 600, 7500, 3000}));

    // A graph size below its least is not taken.
    rect[CfgR::GraphPaneWidth] = 6000;
    grid->picGraph[0]->resize(50, 50);
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpOpenOrg->trigger();
    EXPECT_EQ(grid->picGraph[0]->size(), QSize(50, 50));

    // Closing the last file frees its slot and releases the extension lock back to "*".
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpClose->trigger();
    EXPECT_EQ(Workspace::get().OpenGridCount, 0);
    EXPECT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
    EXPECT_EQ(Workspace::get().OpenFileExt, "*");
}

} // namespace
