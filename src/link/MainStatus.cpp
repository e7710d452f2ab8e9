/*
 * Builds the main window's status texts from the installed link's state. CurrentModel reads the
 * identity records for the model and the variant, and StatusPanelTexts combines them with the
 * transport, the connection and the Bluetooth state into the three panel texts. The text between
 * model and variant lives in this module's part of the link, and Reset clears it.
 */
#include "link/MainStatus.h"

#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "link/Bluetooth.h"
#include "link/DevScript.h"
#include "link/DualComm.h"
#include "link/Link.h"

namespace MainStatus {

State& Get() {
    return Link::Current().mainStatus;
}

InstrumentModel CurrentModel() {
    const DevScript::DevVarRec& model = DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model];
    const DevScript::DevVarRec& variant = DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant];
    InstrumentModel m;
    // A model cell without a record, or one never filled, is no model.
    m.present = model.Type != 255 && !std::holds_alternative<std::monostate>(model.Value);
    m.model = DevScript::ValueText(model.Value);
    m.variant = DevScript::NameText(variant.Value);
    return m;
}

PanelTexts StatusPanelTexts() {
    const auto& t = LanguageManager::LangText();
    PanelTexts panels;
    // Transport 0, 1 and 2 show USB, serial with ComPort and Bluetooth with BluePort. Any other
    // value leaves the link panel's optional empty, so the panel stays as it is.
    switch (LinkState::Get().Transport) {
    case 0:
        panels.link = t[Txt::Usb];
        break;
    case 1:
        panels.link = t[Txt::Serial] + QStringLiteral(" (Com ") + QString::number(LinkState::Get().ComPort) +
                      QLatin1Char(')');
        break;
    case 2:
        panels.link = t[Txt::Bluetooth] + QStringLiteral(" (Com ") +
                      QString::number(LinkState::Get().BluePort) + QLatin1Char(')');
        break;
    default:
        break;
    }
    const InstrumentModel model = CurrentModel();
    const QString modelText = model.model + MainStatus::Get().ModelNameSep + model.variant;
    // With the link connected, or bit 0x8000 of the Bluetooth flags set, the panel shows the
    // model, or Unknown when none was described. Otherwise a loaded device file names its model
    // text without checking that it is present.
    if (LinkState::Get().Connected || (Bluetooth::Get().BlueFlags & 0x8000))
        panels.instrument =
            t[Txt::Instrument] + QStringLiteral(": ") + (model.present ? modelText : t[Txt::Unknown]);
    else if (LinkState::Get().FileDevLoaded)
        panels.instrument = t[Txt::File] + QStringLiteral(": ") + modelText;
    else
        panels.instrument = t[Txt::NoInstrumentConnected];
    // What the Bluetooth port does: listening, receiving, or closed (by the program, or because its
    // device vanished).
    switch (DualComm::Get().BlueState) {
    case 1:
        panels.bluetooth = t[Txt::BluetoothListening];
        break;
    case 2:
        panels.bluetooth = t[Txt::BluetoothReceiving];
        break;
    case 0:
        panels.bluetooth = t[DualComm::Get().BlueLost ? TextBluetoothLost : TextBluetoothClosed];
        break;
    // Any other BlueState leaves panel 2 as it is.
    default:
        break;
    }
    return panels;
}

void Reset() {
    MainStatus::Get().ModelNameSep.clear();
}

} // namespace MainStatus
