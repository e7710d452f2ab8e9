#pragma once
// The report object page as a panel of controls: the properties of the selected report object,
// shown for its kind and edited in place. The tools panel hosts it on its object page; what the page
// shows and what an edit writes is composed in PropertyPanel, and what an edit changes is the report's,
// which the report editor hears of through the notices (reportObjectChanged, reportObjectTextChanged,
// reportObjectLoaded). The panel follows the editor's page and selection in the report
// (Report::editorView) on the notice reportSelectionChanged.
//
// The page's controls, the loading of an object and the texts are ReportObjectPanel.cpp; the edit
// handlers ReportObjectPanel_edit.cpp.
#include <QObject>
#include <array>
#include <cstdint>

class Line;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class Report;
class Shape;
class Workspace;
namespace ReportShared {
struct RptObject;
}

class ReportObjectPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls on `page` (which owns them and the panel); the files of `ws` give the
    // information blocks their history and comments.
    ReportObjectPanel(Workspace& ws, Report& report, QWidget* page);

    // The report object the page works on: kind, index and page.
    struct RptSelection {
        int16_t kind = 0;
        int16_t index = 0;
        int16_t page = 1;
    };
    RptSelection rptSelection_;

    // LoadRptTool shows the controls that apply to the selected object's kind, with its captions and
    // values, and asks its host to bring the page to the front (frontWanted); ShowRptGroup shows its
    // group; ShowRptInfoChecks stores an information block's mode and captions its item checks for it.
    // ReloadRptTool, after a page change, a deletion or the editor's close, shows the selected slot of
    // the page now shown, or no object (with the editor closed always none: no control of the page
    // takes an edit then).
    void LoadRptTool(int16_t SelObject, int16_t SelIndex);
    void ShowRptGroup(int16_t SelObject, int16_t SelIndex);
    void ShowRptInfoChecks(int32_t SelectedItemIndex);
    void ReloadRptTool();
    // After a change of language: the object the page names loaded again, its captions and lists in
    // the new language; nothing when the page names no object.
    void RetextRptTool();
    // The edit handlers: each writes into the selected object's record (entries of the lists counted
    // from 1) and redraws the object while the editor is open.
    void achkBorder_Click();
    void achkInfoTitle_Click();
    void achkInfoStacked_Click();
    void achkInfoData_Click(int Index);
    void scmbObjGroup_Click(int entry);
    void scmbObjForeColor_Click(int entry);
    void scmbObjBackColor_Click(int entry);
    void scmbFont_Click(int entry);
    void scmbFontSize_Click(int entry);
    void scmbInfoType_Click(int entry);
    void txtObjName_Change();
    void txtString_Change();
    void txtInitPage_Change();

    // The page's titles and the choices of its lists in the current language.
    void ApplyTexts();
    // The page as the panel's start shows it: no object, the group's list alone in sight (and
    // taking no choice).
    void ShowStartState();

    QLineEdit* txtObjName = nullptr;
    std::array<QLabel*, 6> lblObjectProp{};
    QComboBox* scmbObjGroup = nullptr;
    Shape* shpGroup = nullptr;
    QComboBox* scmbObjForeColor = nullptr;
    Shape* shpForeColor = nullptr;
    QComboBox* scmbObjBackColor = nullptr;
    Shape* shpBackColor = nullptr;
    QPlainTextEdit* txtString = nullptr;
    QComboBox* scmbFont = nullptr;
    QComboBox* scmbFontSize = nullptr;
    QCheckBox* achkBorder = nullptr;
    QCheckBox* achkInfoTitle = nullptr;
    QCheckBox* achkInfoStacked = nullptr;
    QComboBox* scmbInfoType = nullptr;
    QWidget* picInfoData = nullptr;
    std::array<QCheckBox*, 6> achkInfoData{};
    QLineEdit* txtInitPage = nullptr;
    std::array<Line*, 5> lneObjectSep{};

signals:
    // An object was loaded from the editor's pick: the host brings the page to the front (unless it
    // keeps another page in front).
    void frontWanted();

private:
    // An object's kind-specific controls shown (and its values loaded), or none; the picture source
    // of an image.
    void loadRptObject(int16_t kind, int16_t index, bool toFront);
    void showNoRptObject();
    void showObjectControls(int16_t kind, bool enabled);
    bool choosePictureSource(int entry);
    void connectHandlers();
    // The information block's ticks two a row, as their captions leave room.
    void placeInfoChecks();
    // The record of a slot; null when the selection names no slot.
    ReportShared::RptObject* record(const RptSelection& sel);
    // The record of the object the page names; null while it names none.
    ReportShared::RptObject* selected();
    // The object the panel names drawn again from its record while the editor shows it; the report
    // counts as changed either way.
    void refresh();
    // An information block's text after an edit of its user text or page offset, on the page at once.
    void recomposeInfo(ReportShared::RptObject& r);
    // The text of the selected information block as its page shows it now.
    QString composeInfo(const ReportShared::RptObject& r);
    // After an edit of an information block it holds every line its text prints: it grows, within the
    // page, to the height they take (true when it grew). A block left smaller (by the mouse, or as a
    // file had it) marks the lines it leaves out.
    bool holdInfoLines(ReportShared::RptObject& r, const QString& text);

    Workspace& ws_;
    Report& report_;
    // The page shows an object (rptSelection_), not the no-object text.
    bool rptNamed_ = false;
};
