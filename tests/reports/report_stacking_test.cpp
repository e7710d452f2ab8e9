// The page stacks its objects as they lie on paper, whatever filled it: an information block laid over
// a grid or a graph shows on top of it and takes the press there, as the paper prints it on top; a
// box lies under the text laid over it, on the page and on paper.
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "report_fixture.h"
#include "reports/ReportPrint.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>

using namespace ReportShared;

namespace {

class ReportStackingTest : public ReportTest::ReportFixture {
protected:
    // Page 1 of the report: grid 0 and graph 0 with a block laid inside each, then a filled box
    // over a text. Made through the editor's tools, so the objects are as a user makes them.
    void layOut(frmReport* editor) {
        for (int tool : {4, 5, 6, 6, 0, 3}) editor->imgTools_Click(static_cast<int16_t>(tool));
        const auto at = [](int16_t slot, int left, int top, int width, int height) {
            RptObject& r = Report::get().RptObjs[1][slot];
            r.Left = static_cast<int16_t>(left), r.Top = static_cast<int16_t>(top);
            r.Width = static_cast<int16_t>(width), r.Height = static_cast<int16_t>(height);
            r.Flags |= FlagKeep;
        };
        at(KindGrid, 300, 300, 3000, 1500);
        at(KindGraph, 300, 2400, 3000, 2000);
        at(KindInfo, 900, 900, 1500, 300);      // over the grid
        at(KindInfo + 1, 900, 3000, 1500, 300); // over the graph
        at(KindText, 300, 5000, 2000, 400);
        at(KindBox, 200, 4900, 2500, 700);
        Report::get().RptObjs[1][KindBox].BackColor = 0xC0C0C0;
        editor->RptRefreshPage(false);
    }
    // What a press at the centre of `control`'s frame on the page reaches.
    static bool onTop(frmReport* editor, QWidget* control, int16_t kind, int16_t index) {
        const RptObject& r = Report::get().RptObjs[editor->RptCurPage][kind + index];
        const QPoint centre(Twips::toPx(r.Left + r.Width / 2), Twips::toPx(r.Top + r.Height / 2));
        QWidget* top = editor->picPage->childAt(centre);
        return top && (top == control || control->isAncestorOf(top));
    }
};

TEST_F(ReportStackingTest, BlocksLieOverGridsAndGraphsOnEveryPathThatFillsThePage) {
    // The laid-out page saved as a report file and as the template, and kept as records.
    const QDir home(ProgramFolder());
    frmReport* first = open();
    layOut(first);
    const ReportShared::Page laid = Report::get().RptObjs[1];
    files = {home.filePath(QStringLiteral("week.rpt"))};
    first->imgTools_Click(13);
    QFile::remove(home.filePath(QStringLiteral("r0001")));
    ASSERT_TRUE(
        QFile::copy(home.filePath(QStringLiteral("week.rpt")), home.filePath(QStringLiteral("r0001"))));
    delete first;

    struct Path {
        const char* name;
        // Fills the page of a fresh editor, whose controls stand as they were made.
        std::function<void(frmReport*)> fill;
    };
    const Path paths[] = {
        {"a report file opened after the program started anew",
         [this, &home](frmReport* editor) {
             files = {home.filePath(QStringLiteral("week.rpt"))};
             editor->imgTools_Click(10);
         }},
        {"the template", [](frmReport* editor) { editor->imgTools_Click(9); }},
        {"a page shown again",
         [&laid](frmReport* editor) {
             Report::get().RptObjs[2] = laid;
             Report::get().RptPageCount = 2;
             editor->xcmdPageLast_Click();
         }},
        {"a page added with the objects kept on it",
         [&laid](frmReport* editor) {
             Report::get().RptObjs[1] = laid;
             editor->xcmdPageAdd_Click();
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        frmReport* editor = open();
        path.fill(editor);
        const int16_t page = editor->RptCurPage;
        for (int16_t block = 0; block < 2; ++block) {
            SCOPED_TRACE(block == 0 ? "the block over the grid" : "the block over the graph");
            ASSERT_TRUE(Report::get().RptObjs[page][KindInfo + block].Used);
            EXPECT_TRUE(editor->lblInfoRpt[block]->isVisible());
            EXPECT_FALSE(editor->lblInfoRpt[block]->ShownLines().empty()) << "its text is on the page";
            EXPECT_TRUE(onTop(editor, editor->lblInfoRpt[block], KindInfo, block))
                << "a press on it picks it, not the object under it";
        }
        EXPECT_TRUE(onTop(editor, editor->lblTextRpt[0], KindText, 0)) << "the text lies over the box";
        Report::get().RptSaved = true;
        delete editor;
    }
}

// Paper puts the objects down in the page's order: the filled box before the text over it, the grid
// and the graph before the blocks over them.
TEST_F(ReportStackingTest, PaperPrintsTheObjectsInThePagesOrder) {
    layOut(open());
    struct Order : PrintTarget {
        std::vector<QString> drawn; // "fill" for a filled rectangle, "image" for a picture, else the text
        void setFont(const PrintFont&) override {}
        void text(QPointF, const QString& t, int32_t) override { drawn.push_back(t); }
        void line(QPointF, QPointF, int32_t, int) override {}
        void rect(const QRectF&, int32_t, std::optional<int32_t> fill) override {
            if (fill) drawn.push_back(QStringLiteral("fill"));
        }
        void image(const QRectF&, const QImage&) override { drawn.push_back(QStringLiteral("image")); }
        bool newPage() override { return true; }
    } paper;
    Report::get().RptObjs[1][KindText].Caption = QStringLiteral("over the box");
    ASSERT_TRUE(RptPrintPages(Report::get(), paper, 1, 1, 1, PrintSources{}));
    const auto at = [&paper](const QString& what) {
        return std::find(paper.drawn.begin(), paper.drawn.end(), what) - paper.drawn.begin();
    };
    EXPECT_LT(at(QStringLiteral("fill")), at(QStringLiteral("over the box")));
    const QString block = Report::get().RptObjs[1][KindInfo].Caption;
    ASSERT_FALSE(block.isEmpty());
    EXPECT_EQ(paper.drawn.back(), Report::get().RptObjs[1][KindInfo + 1].Caption);
}

} // namespace
