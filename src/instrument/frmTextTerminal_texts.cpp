// The texts of the text receiver and of the instrument information window.
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/WindowTexts.h"
#include "instrument/InstrumentTexts.h"
#include "instrument/frmDevInfo.h"
#include "instrument/frmTextTerminal.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace InstrumentTexts {

// Gives the text receiver's widgets their captions and tooltips in the current language, one entry
// per widget and property. The four toolbar tooltips go to imgTools 0 to 3 in the order clear,
// save, export as table, print. The panel label starts out with the same PC-format text as the PC
// option.
void ApplyTerminalTexts(frmTextTerminal& w) {
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    // Each entry names a widget, the property to set on it and the language-table number of the
    // text.
    WindowTexts::Apply({
        {w.lblFormTitle, Caption, Txt::ReceiverTitle},
        {w.imgClose, ToolTip, Txt::Close},
        {w.imgTools[0], ToolTip, Txt::ReceiverClear},
        {w.imgTools[1], ToolTip, Txt::ReceiverSaveText},
        {w.imgTools[2], ToolTip, Txt::ReceiverExportTable},
        {w.imgTools[3], ToolTip, Txt::ReceiverPrintText},
        {w.lblPanel[0], Caption, Txt::ReceiverPcFormat},
        {w.aoptRecvPC, Caption, Txt::ReceiverPcFormat},
        {w.aoptRecvPaper, Caption, Txt::ReceiverPaperFormat},
    });
}

// Gives the instrument information window its title, section headings, check box and button texts,
// then the tag label of each of its fifteen rows.
void ApplyDevInfoTexts(frmDevInfo& w) {
    using WindowTexts::Property::Caption;
    // xcmdMakeReport takes two entries, its caption and a second text set under the Unavailable
    // property; both stay in this one list.
    WindowTexts::Apply({
        {w.lblFormTitle, Caption, Txt::InfoTitle},
        {w.lblInfoTitle[0], Caption, Txt::InfoHardware},
        {w.lblInfoTitle[1], Caption, Txt::InfoSoftware},
        {w.lblInfoTitle[2], Caption, Txt::InfoDataLogger},
        {w.chkAutoInfo, Caption, Txt::InfoShowAtConnection},
        {w.xcmdMakeReport, Caption, Txt::InfoMakeReport},
        {w.xcmdMakeReport, WindowTexts::Property::Unavailable, Txt::InfoNoReport},
        {w.xcmdClose, Caption, Txt::Close},
    });
    // The rows' tags, in row order.
    static constexpr int rowTextTags[15] = {Txt::InfoModel,
                                            Txt::InfoSerialNumber,
                                            Txt::InfoDateManufacture,
                                            Txt::InfoLoggerMemory,
                                            Txt::InfoMeasurementType,
                                            Txt::InfoPhysicalPrinciple,
                                            Txt::InfoProcessorRevision,
                                            Txt::InfoApplicationRevision,
                                            Txt::InfoFirmwareVersion,
                                            Txt::InfoFirmwareDate,
                                            Txt::InfoLabMode,
                                            Txt::InfoFirmwareUpgrade,
                                            Txt::InfoFreeMemory,
                                            Txt::InfoFileNames,
                                            Txt::InfoClock};
    // Row i's tag label takes rowTextTags[i], so the table's order is the row order. The bound 15
    // must change together with the table and the lblDevTag rows.
    for (int i = 0; i < 15; ++i) WindowTexts::Apply({{w.lblDevTag[i], Caption, rowTextTags[i]}});
}

} // namespace InstrumentTexts
