#pragma once
// The data window's graph panes: the graph pop-up and the side-table pop-up with their commands on
// the shown slot's graph (zoom, the look toggles taking their direction from their check marks, the
// exclusive types, the instrument's look, use as default, close; the graph copy and the side-table
// copy into the report copy buffer, a scan's rows also on the clipboard). The panes' widgets and
// mouse are the data window's (frmGrid_graph.cpp); the graph itself is the graphs' (GraphShared).
#include <QObject>
#include <cstdint>

struct FileSlot;

class QAction;
class QMenu;
class frmGrid;

class GraphPane : public QObject {
    Q_OBJECT
public:
    explicit GraphPane(frmGrid& window);

    // The graph pop-up at the pointer, with the type and flip marks as the graphs last set them and
    // the instrument's look only while an instrument is linked; the side-table pop-up.
    void ShowGraphMenu();
    void ShowTableMenu();
    // The graph pop-up's check marks as the graphs last set them.
    void ShowGraphChecks();

    void mnuGraphPopUpZoomIn_Click();
    void mnuGraphPopUpZoomOut_Click();
    void mnuGraphPopUpZoom100_Click();
    void mnuGraphPopUpColorAlarm_Click();
    void mnuGraphPopUpDivisionVer_Click();
    void mnuGraphPopUpDivisionHor_Click();
    void mnuGraphPopUpMean_Click();
    void mnuGraphPopUpAlarms_Click();
    void mnuGraphPopUp3D_Click();
    void mnuGraphPopUpNoSplit_Click();
    void mnuGraphPopUpFlipX_Click();
    void mnuGraphPopUpFlipY_Click();
    void mnuGraphPopUpTypeBars_Click();
    void mnuGraphPopUpTypeLine_Click();
    void mnuGraphPopUpTypeArea_Click();
    void mnuGraphPopUpTypeStairArea_Click();
    void mnuGraphPopUpByDev_Click();
    void mnuGraphPopUpSetDefault_Click();
    void mnuGraphPopUpClose_Click();
    void mnuGraphPopUpCopy_Click();
    void mnuGraphGridPopUpCopy_Click();

    QMenu* mnuGraphPopUp;
    QAction *mnuGraphPopUpZoomIn, *mnuGraphPopUpZoomOut, *mnuGraphPopUpZoom100, *mnuGraphPopUpColorAlarm,
        *mnuGraphPopUpDivisionVer, *mnuGraphPopUpDivisionHor, *mnuGraphPopUpMean, *mnuGraphPopUpAlarms,
        *mnuGraphPopUp3D, *mnuGraphPopUpNoSplit, *mnuGraphPopUpFlipX, *mnuGraphPopUpFlipY,
        *mnuGraphPopUpOpenType, *mnuGraphPopUpByDev, *mnuGraphPopUpSetDefault, *mnuGraphPopUpCopy,
        *mnuGraphPopUpClose;
    QMenu* mnuGraphPopUpType;
    QAction *mnuGraphPopUpTypeBars, *mnuGraphPopUpTypeLine, *mnuGraphPopUpTypeArea,
        *mnuGraphPopUpTypeStairArea;
    QMenu* mnuGraphGridPopUp;
    QAction* mnuGraphGridPopUpCopy;

private:
    void buildMenus();
    void connectCommands();
    // A look toggle of the graph pop-up (a GraphShared::LookOption) on the shown slot's graph.
    void graphLookCommand(int option);
    // The shown slot's chart changed: its view repaints.
    void repaintChart(FileSlot& fs);

    frmGrid& window_;
};
