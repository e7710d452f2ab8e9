// The cell extras without a window: the settings history of a cell as text and pairs, the comment
// and picture commands on a cell's record with their indices and limits, and where the picture
// window puts a picture.
#include "GridStreams.h"
#include "data/CellExtras.h"
#include "datawindow/frmGridImage.h"

#include <gtest/gtest.h>

using namespace GridShared;
using namespace GridStreams;
using GridShared::HistoryPair;

namespace {

using Source = std::array<std::array<QString, 17>, 4>;

// Names for the history text. marker0[1] stays empty so that marker shows as unnamed, marker0[0]
// has blanks that the text trims, and only valueNames[3][5] is given.
CellExtras::HistoryNames Names() {
    CellExtras::HistoryNames n;
    n.marker0[0] = QStringLiteral(" Start ");
    for (int i = 2; i < 16; ++i) n.marker0[i] = QStringLiteral("M%1").arg(i);
    for (int i = 0; i < 16; ++i) n.marker1[i] = QStringLiteral("N%1").arg(i);
    for (int i = 0; i < 16; ++i) n.param[i] = QStringLiteral("Par%1").arg(i);
    n.valueNames[3][5] = QStringLiteral("Fast");
    n.unknownValue = QStringLiteral("Unknown");
    n.unnamed = QStringLiteral("Unnamed");
    n.before = QStringLiteral("at");
    n.time = QStringLiteral("Time");
    n.date = QStringLiteral("Date");
    n.lineParam = QStringLiteral("Line parameter");
    return n;
}

// A unit with one decimal and the symbol mm, so an argument of 21 shows as 2.1 mm.
UnitManager::UnitDef Millimetres() {
    UnitManager::UnitDef u;
    u.Decimals = 1;
    u.Threshold = 99999999;
    u.Min = -10000;
    u.Max = 10000;
    u.Symbol = QStringLiteral("mm");
    u.InUse = true;
    return u;
}

// Position labels for the text: position n shows as Pn.
QString label(int32_t n) {
    return QStringLiteral("P%1").arg(n);
}

// Row 2 of the source holds a parameter's argument and row 3 its position, in the column of the
// parameter's number.
void param(Source& s, int i, const char* argument, const char* position) {
    s[2][i] = QLatin1String(argument);
    s[3][i] = QLatin1String(position);
}

// Each item is written as its name and value followed by "  (at label)", joined by "  -  ". The
// third item of a line ends it with CR LF, and a last line of fewer items has no break. A pair
// names a marker "$$1" or "$$2", and a parameter by its name, with the shown value.
TEST(CellHistoryText, ItemsPairsAndLines) {
    const auto threeMarkers = [](Source& s) {
        s[0][0] = QStringLiteral("1");
        s[0][1] = QStringLiteral("2");
        s[1][2] = QStringLiteral("4");
    };
    // Start is trimmed, marker0[1] has no name, and marker1[2] sits at position 4.
    const QString markersLine = QStringLiteral("Start  (at P1)  -  Unnamed  (at P2)  -  N2  (at P4)\r\n");
    const struct Case {
        const char* name;
        std::function<void(Source&, CellExtras::HistoryNames&)> fill;
        QString text;
        std::vector<HistoryPair> pairs;
    } cases[] = {
        {"three items end their line with CR LF",
         [&](Source& s, auto&) { threeMarkers(s); },
         markersLine,
         {{"$$1", "Start"}, {"$$1", "Unnamed"}, {"$$2", "N2"}}},
        {"a fourth item starts a second line and keeps no separator",
         [&](Source& s, auto&) {
             threeMarkers(s);
             param(s, 14, " 7", "0");
         },
         markersLine + QStringLiteral("Line parameter = 7  (at P0)"),
         {{"$$1", "Start"}, {"$$1", "Unnamed"}, {"$$2", "N2"}, {"Par14", "7"}}},
        {"time, date and line parameter",
         [](Source& s, auto&) {
             param(s, 12, " 3614", "3");  // 14:30
             param(s, 13, " 31128", "3"); // 15 March 2024
             param(s, 14, " 12.5", "3");
         },
         QStringLiteral("Time = 14:30  (at P3)  -  Date = 15/03/2024  (at P3)  -  Line parameter = 12.5  (at "
                        "P3)\r\n"),
         {{"Par12", "14:30"}, {"Par13", "15/03/2024"}, {"Par14", "12.5"}}},
        {"parameter 0..7 without a unit: the name of its value, argument And 15",
         [](Source& s, auto&) { param(s, 3, " 21", "1"); },
         QStringLiteral("Par3: Fast  (at P1)"),
         {{"Par3", "Fast"}}},
        {"the same parameter with a unit in use: the number and the unit",
         [](Source& s, CellExtras::HistoryNames& n) {
             // Without a unit, 21 & 15 = 5 picks valueNames[3][5]. With one decimal, the same 21
             // reads as 2.1, and "=" replaces the colon.
             param(s, 3, " 21", "1");
             n.units[3] = Millimetres();
         },
         QStringLiteral("Par3 = 2.1 mm  (at P1)"),
         {{"Par3", "2.1 mm"}}},
        {"parameters 8 to 11 and 15 without a unit: text 40",
         [](Source& s, auto&) {
             // Parameters 8 to 11 and 15 have no value names, so without a unit they show the
             // unknown text.
             param(s, 8, " 5", "0");
             param(s, 15, " 5", "2");
         },
         QStringLiteral("Par8: Unknown  (at P0)  -  Par15: Unknown  (at P2)"),
         {{"Par8", "Unknown"}, {"Par15", "Unknown"}}},
        {"an unnamed parameter",
         [](Source& s, CellExtras::HistoryNames& n) {
             // With the parameter's name emptied, both the text and the pair use the unnamed text.
             n.param[9].clear();
             param(s, 9, " 1", "0");
         },
         QStringLiteral("Unnamed: Unknown  (at P0)"),
         {{"Unnamed", "Unknown"}}},
        {"no item", [](Source&, auto&) {}, QString(), {}},
    };
    for (const Case& c : cases) {
        // A fresh source and name set for each case, so no fill carries over into the next case.
        Source source;
        CellExtras::HistoryNames names = Names();
        c.fill(source, names);
        const CellExtras::History h = CellExtras::BuildHistory(source, names, label);
        EXPECT_EQ(h.text, c.text) << c.name;
        EXPECT_EQ(h.items, static_cast<int>(c.pairs.size())) << c.name;
        CellExtras::PairTable want;
        // Pairs past those given stay default in the fixed-size table, so the comparison also
        // proves nothing more was written.
        std::copy(c.pairs.begin(), c.pairs.end(), want.begin());
        EXPECT_EQ(h.pairs, want) << c.name;
    }
}

// 13 group-0 and 5 group-1 markers make 18 items. The pairs hold the first 17, so pairs[16] is the
// fourth group-1 marker, N3, while the text still carries N4. At three per line, 18 items end six
// lines with CR LF.
TEST(CellHistoryText, PairsStopAtSeventeenWhileTheTextGoesOn) {
    Source source;
    for (int i = 0; i < 13; ++i) source[0][i] = QStringLiteral("1");
    for (int i = 0; i < 5; ++i) source[1][i] = QStringLiteral("2");
    const CellExtras::History h = CellExtras::BuildHistory(source, Names(), label);
    EXPECT_EQ(h.items, 18);
    EXPECT_EQ(h.pairs[16], (HistoryPair{"$$2", "N3"}));
    EXPECT_TRUE(h.text.endsWith(QStringLiteral("N3  (at P2)  -  N4  (at P2)\r\n"))) << qPrintable(h.text);
    EXPECT_EQ(h.text.count(QStringLiteral("\r\n")), 6);
}

// Slot 0: line 1 holds 10, 20 and 30 (30 with a picture marked), line 2 holds 40.
class CellCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Record 3 is the 30 marked with a picture; it gets image index 1 and a path, so the
        // picture tests can show other paths are left alone.
        Fill(0, {RS(), V(10), V(20), V(30, MarkPicture), RS(), V(40)});
        Workspace::get().slot(0).Cells[3].ImageIdx = 1;
        Workspace::get().slot(0).ImagePaths[1] = QStringLiteral("/pics/old.jpg");
    }
    // The record shown at line `line`, position `pos`.
    const CellRec& at(int line, int pos) {
        // Find turns (line, position) into a record index through the slot's cell map.
        return Workspace::get().slot(0).Cells[CellMapOf(Workspace::get().slot(0)).Find(line, pos)];
    }
};

TEST_F(CellCommands, CommentsTakeANewIndexEachTimeAndDeletedOnesAreNeverGivenAgain) {
    using CellExtras::PutResult;
    // Each stored comment takes CommentCount + 1 as its index and raises the count, so the first
    // index is 1 + 1 = 2.
    EXPECT_EQ(CellExtras::StoreComment(Workspace::get().slot(0), 1, 1, QStringLiteral("first")),
              PutResult::Done);
    EXPECT_EQ(at(1, 1).CommentIdx, 2) << "a free slot counts from 1";
    EXPECT_EQ(CellExtras::StoreComment(Workspace::get().slot(0), 1, 1, QStringLiteral("second")),
              PutResult::Done);
    EXPECT_EQ(at(1, 1).CommentIdx, 3);
    EXPECT_EQ(Workspace::get().slot(0).Comments[2], QStringLiteral("first"))
        << "the first text stays, unreferred";
    EXPECT_EQ(Workspace::get().slot(0).Comments[3], QStringLiteral("second"));
    EXPECT_TRUE(at(1, 1).Flags & MarkComment);

    // DelComment clears the text, the index and the mark but keeps the count, so the next comment
    // gets 4 and index 3 is never given again.
    EXPECT_TRUE(CellExtras::DelComment(Workspace::get().slot(0), 1, 1));
    EXPECT_EQ(at(1, 1).CommentIdx, 0);
    EXPECT_FALSE(at(1, 1).Flags & MarkComment);
    EXPECT_TRUE(Workspace::get().slot(0).Comments[3].isEmpty());
    EXPECT_EQ(Workspace::get().slot(0).CommentCount, 3) << "the count is not lowered";
    EXPECT_FALSE(CellExtras::DelComment(Workspace::get().slot(0), 1, 1)) << "nothing left to delete";
    EXPECT_EQ(CellExtras::StoreComment(Workspace::get().slot(0), 1, 1, QStringLiteral("third")),
              PutResult::Done);
    EXPECT_EQ(at(1, 1).CommentIdx, 4);
    // Storing and deleting comments leaves the record's value as it was.
    EXPECT_EQ(at(1, 1).Value, 10.0f);

    EXPECT_EQ(CellExtras::StoreComment(Workspace::get().slot(0), 1, 9, QStringLiteral("x")),
              PutResult::NoCell);
    EXPECT_EQ(Workspace::get().slot(0).CommentCount, 4);
}

// A comment keeps its text and its inner line breaks; the blanks and line breaks typed at its end
// would reach the data file as blanks, and a text of nothing else is no comment.
TEST(CommentTyped, EndsWithoutTheLineBreaksAndBlanksTypedLast) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Rust", "Rust"},
        {"Rust\r\n", "Rust"},
        {"Rust \r\n\r\n \t", "Rust"},
        {"Rust\r\nat the weld", "Rust\r\nat the weld"},
        {"  Rust", "  Rust"},
        {"\r\n", ""},
        {"", ""},
    };
    // Trailing CR, LF, blanks and tabs are removed; leading blanks and inner line breaks stay.
    for (const auto& c : cases)
        EXPECT_EQ(CellExtras::CommentToStore(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored))
            << c.typed;
}

TEST_F(CellCommands, TheThousandthComment) {
    using CellExtras::PutResult;
    // From 999 the next index is 1000, the last the table gives. After that, a cell already
    // holding 1000 takes the new text there, and a cell without an index gets Full and is left
    // unchanged.
    Workspace::get().slot(0).CommentCount = 999;
    EXPECT_EQ(CellExtras::StoreComment(Workspace::get().slot(0), 1, 1, QStringLiteral("last")),
              PutResult::Done);
    EXPECT_EQ(at(1, 1).CommentIdx, 1000);
    EXPECT_EQ(CellExtras::StoreComment(Workspace::get().slot(0), 1, 1, QStringLiteral("again")),
              PutResult::Done)
        << "a full table: the cell's own index takes the new text";
    EXPECT_EQ(at(1, 1).CommentIdx, 1000);
    EXPECT_EQ(Workspace::get().slot(0).Comments[1000], QStringLiteral("again"));
    const CellRec before = at(1, 2);
    EXPECT_EQ(CellExtras::StoreComment(Workspace::get().slot(0), 1, 2, QStringLiteral("none")),
              PutResult::Full);
    EXPECT_EQ(at(1, 2).Flags, before.Flags);
    EXPECT_EQ(at(1, 2).CommentIdx, 0);
    EXPECT_EQ(Workspace::get().slot(0).CommentCount, 1000);
}

TEST_F(CellCommands, PicturesChangeOnlyTheIndexAndTheMark) {
    using CellExtras::PutResult;
    // Pictures take ImageCount + 1 the way comments do. Only ImageIdx and MarkPicture change, and
    // the value stays 20.
    EXPECT_EQ(CellExtras::AttachPicture(Workspace::get().slot(0), 1, 2, QStringLiteral("/pics/a.jpg")),
              PutResult::Done);
    EXPECT_EQ(at(1, 2).ImageIdx, 2);
    EXPECT_EQ(at(1, 2).Flags, ItemValue | MarkPicture);
    EXPECT_EQ(at(1, 2).Value, 20.0f);
    // Detaching clears this cell's mark and empties only its own path.
    EXPECT_TRUE(CellExtras::DetachPicture(Workspace::get().slot(0), 1, 2));
    EXPECT_EQ(at(1, 2).Flags, ItemValue);
    EXPECT_TRUE(Workspace::get().slot(0).ImagePaths[2].isEmpty());
    EXPECT_EQ(Workspace::get().slot(0).ImagePaths[1], QStringLiteral("/pics/old.jpg"))
        << "other cells' paths stay";
    EXPECT_EQ(CellExtras::AttachPicture(Workspace::get().slot(0), 1, 2, QStringLiteral("/pics/a.jpg")),
              PutResult::Done);
    EXPECT_EQ(at(1, 2).ImageIdx, 3) << "attach, detach, attach: two indices";
    EXPECT_FALSE(CellExtras::DetachPicture(Workspace::get().slot(0), 2, 1)) << "a cell without a picture";

    // With ImageCount at 1000, a cell without a picture gets Full and keeps its flags.
    Workspace::get().slot(0).ImageCount = 1000;
    EXPECT_EQ(CellExtras::AttachPicture(Workspace::get().slot(0), 2, 1, QStringLiteral("/pics/b.jpg")),
              PutResult::Full);
    EXPECT_EQ(at(2, 1).Flags, ItemValue);
    EXPECT_EQ(Workspace::get().slot(0).ImageCount, 1000);
}

// The picture goes under the buttons, which keep their place; it is cut (never scaled) to the main
// window and to the area's room right of and below the window, which grows where it stands.
TEST(CellPictureFit, CutCentredOrAsWideAsAllowedUnderButtonsThatStay) {
    // Wide is room large enough on the right and below that neither side cuts anything.
    constexpr double Wide = 20000; // room enough
    const struct {
        const char* name;
        double w, h, roomRight, roomBelow;
        double picLeft, picWidth, picHeight, windowWidth;
    } cases[] = {
        {"wider than the main window: cut, not scaled", 20000, 3000, Wide, Wide, 0, 13500, 3000, 13500},
        {"narrow: centred in 7530", 3000, 1500, Wide, Wide, 2265, 3000, 1500, 7530},
        {"higher than the main window", 3000, 20000, Wide, Wide, 2265, 3000, 7700, 7530},
        {"as wide as the designed window", 9000, 1500, Wide, Wide, 0, 9000, 1500, 13500},
        {"the window ends at the area's right edge", 12000, 1500, 10000, Wide, 0, 10000, 1500, 10000},
        {"narrow, the room ending before 7530: as drawn", 3000, 1500, 7500, Wide, 2227.5, 3000, 1500, 7455},
        {"wide in a room narrower than drawn: as drawn", 12000, 1500, 5000, Wide, 0, 7455, 1500, 7455},
        {"cut at the area's foot", 3000, 1500, Wide, 2500, 2265, 3000, 1060, 7530},
        {"a foot too close keeps a strip of the picture", 3000, 1500, Wide, 1600, 2265, 3000, 750, 7530},
        {"a picture lower than that near the foot is not cut", 3000, 600, Wide, 1600, 2265, 3000, 600, 7530},
    };
    for (const auto& c : cases) {
        // Arguments are the picture size, a 15000 by 11000 main window, and the room right of and
        // below the window. A picture up to 7530 wide is centred in a 7530 window: (7530 - 3000) /
        // 2 = 2265. A wider one gets a window up to 13500, cut to the room on the right. Room
        // under 7530 gives the drawn 7455.
        const frmGridImage::Fit f =
            frmGridImage::FitPicture(c.w, c.h, 15000, 11000, c.roomRight, c.roomBelow);
        EXPECT_EQ(f.picLeft, c.picLeft) << c.name;
        EXPECT_EQ(f.buttonTop, 480) << c.name << ": the buttons as drawn";
        EXPECT_EQ(f.picTop, 480 + 375 + 120) << c.name << ": under the buttons";
        EXPECT_EQ(f.picWidth, c.picWidth) << c.name;
        // The window is 345 + 975 + 120 = 1440 plus the picture high, so a room below of 2500
        // leaves 2500 - 1440 = 1060. A cut never goes below 750, and a picture no higher than 750
        // is kept whole.
        EXPECT_EQ(f.picHeight, c.picHeight) << c.name;
        EXPECT_EQ(f.windowWidth, c.windowWidth) << c.name;
        EXPECT_EQ(f.stripWidth, c.windowWidth) << c.name;
        // The strip under the window holds the buttons, the picture and a 120-twip margin below
        // it.
        EXPECT_EQ(f.stripHeight, 975 + c.picHeight + 120) << c.name;
        EXPECT_EQ(f.windowHeight, 345 + 975 + c.picHeight + 120) << c.name;
    }
}

} // namespace
