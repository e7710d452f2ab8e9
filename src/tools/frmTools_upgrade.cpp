// The upgrade page of the instrument group: the instrument in its boot loader, choosing and checking
// a firmware file, the upgrade itself and the maker's web page.
#include "core/ConfigManager.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "link/ConnectSequence.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DualComm.h"
#include "link/FirmwareUpgrade.h"
#include "link/LinkBusy.h"
#include "platform/Colors.h"
#include "platform/CommonDialog.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "tools/FirmwareFile.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {
QString colorName(int32_t bgr) {
    return Colors::FromBgr(bgr).name();
}
} // namespace

void frmTools::ShowBootLoader() {
    showUpgradeSection(true);
    LoadTabContainer(ToolsShared::ToolGroup(), ToolsShared::ToolGroupTab()[ToolsShared::ToolGroup()]);
}

void frmTools::showUpgradeSection(bool capable) {
    const auto cell = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        MSHGridUpg->setItem(row, column, item);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{txtUpgFile, xcmdUpgLocal}) w->setEnabled(capable);
    // The maker's page offers the files with or without an instrument.
    xcmdUpgNet->setEnabled(true);
    xcmdBeginUpg->setEnabled(false);
    // The advice says what is true of the instrument: one in its boot loader waits for new firmware,
    // one that runs normally may take a file.
    const bool bootLoader = (ws_.instrument().state.BootLoaderFlags & 0x80) != 0;
    if (capable)
        showAdvice(bootLoader ? ConnectSequence::TextUpgradeHelp : Txt::ToolsUpgradeChooseFile, 0x00FF00);
    else
        showAdvice(Txt::ToolsUpgradeImpossible, 0x0000FF);
    tellWhyNoFirmwareChoice();
    apbarUpg->setValue(0);
    const auto& cells = ws_.instrument().tables.DevVar[DevGroup::Identity];
    const QString dashes = ConnectSequence::NoVariantText;
    cell(1, 1, capable ? DevScript::ValueText(cells[16].Value) : dashes);
    cell(2, 1, capable ? DevScript::NameText(cells[18].Value) : dashes);
    cell(3, 1, capable ? ConnectSequence::VersionText(ws_.instrument().state.VersionBuild) : dashes);
    cell(4, 1, capable ? ConnectSequence::VersionText(ws_.instrument().state.VersionAux) : dashes);
    for (int row = 1; row <= 4; ++row) cell(row, 2, dashes);
    FitTableColumns();
}

void frmTools::tellWhyNoFirmwareChoice() {
    const LinkState::Values& link = ws_.instrument().state;
    const int why = xcmdUpgLocal->isEnabled()               ? 0
                    : link.Transport == LinkType::Bluetooth ? Txt::ToolsUpgradeNotOverBluetooth
                    : !link.Connected                       ? Txt::ToolsLinkToUpgrade
                                                            : Txt::ToolsUpgradeImpossible;
    xcmdUpgLocal->setToolTip(why == 0 ? QString() : LanguageManager::LangText()[why]);
}

void frmTools::ClearUpgradeStatus() {
    ToolsShared::UpgVerdict() = 0;
    lblUpgStatus->clear();
}

void frmTools::showAdvice(int text, int32_t color, const QString& detail) {
    const QString& advice = LanguageManager::LangText()[text];
    lblUpgHelp->setText(detail.isEmpty() ? advice : advice + QLatin1Char('\n') + detail);
    const QString ink = color == 0 ? lblUpgHelp->parentWidget()->palette().color(QPalette::WindowText).name()
                                   : colorName(color);
    lblUpgHelp->setStyleSheet(QStringLiteral("color: %1;").arg(ink));
}

void frmTools::showUpgradeAdvice(int text, int32_t color, bool startEnabled, const QString& detail) {
    showAdvice(text, color, detail);
    xcmdBeginUpg->setEnabled(startEnabled);
}

void frmTools::xcmdUpgLocal_Click() {
    using namespace ToolsShared;
    const auto& t = LanguageManager::LangText();
    lblUpgStatus->clear();
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Open;
    request.title = t[Txt::ToolsFirmwareDialogTitle];
    request.filter = t[Txt::ToolsFirmwareFilter] + QStringLiteral(";;") + t[Txt::AllFilesFilter];
    request.initDir = ConfigManager::CfgText()[CfgT::DataFolder];
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    if (!chosen.accepted || chosen.fileName.isEmpty()) return;

    UpgFileName() = chosen.fileName;
    txtUpgFile->setText(QFileInfo(UpgFileName()).fileName());
    // Nothing of an earlier file stands while this one is read.
    UpgHeader().fill(QStringLiteral("0"));
    UpgFirmware().reset();
    UpgVerdict() = 0;
    showUpgradeAdvice(Txt::ReadingFile, 0x000000, false);
    DoEvents();

    FirmwareFile::ReadResult read = FirmwareFile::ReadFile(UpgFileName());
    const auto cell = [this](int row, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        MSHGridUpg->setItem(row, 2, item);
    };
    if (!read.ok()) {
        for (int row = 1; row <= 4; ++row) MSHGridUpg->setItem(row, 2, nullptr);
        FitTableColumns();
        showUpgradeAdvice(FirmwareFile::AdviceFor(0).text, FirmwareFile::AdviceFor(0).color, false);
        // A refused file says what is wrong with it, as the data files do: the line, the field or
        // the range.
        General::ShowNotice(General::MessageKind::Error, t[Txt::UpgradeFailedTitle],
                            t[Txt::UpgradeBadFile] + QStringLiteral("\r\n") + read.reason);
        return;
    }
    using namespace FirmwareFile;
    UpgHeader() = read.firmware.header;
    UpgNewFormat() = read.firmware.newFormat;
    UpgFirmware() = std::make_unique<Firmware>(std::move(read.firmware));
    cell(1, UpgHeader()[FieldModel]);
    cell(2, UpgHeader()[FieldVariant]);
    cell(3, VersionText(UpgHeader()[FieldMajor], UpgHeader()[FieldMinor]));
    cell(4, VersionText(UpgHeader()[FieldMajor2], UpgHeader()[FieldMinor2]));
    // The columns fit what they show now.
    FitTableColumns();
    const FirmwareFile::Instrument linked{
        DevScript::ValueText(ws_.instrument().tables.DevVar[DevGroup::Identity][IdentityTag::Model].Value),
        DevCommands::GetModelName(), ws_.instrument().state.VersionBuild, ws_.instrument().state.VersionAux,
        ws_.instrument().state.BootLoaderFlags};
    UpgVerdict() = Verdict(UpgHeader(), linked);
    const Advice advice = AdviceFor(UpgVerdict());
    // A file for another model says which; one that may be written says how much of its range it
    // fills, so that a file cut at a line end is seen before the upgrade.
    showUpgradeAdvice(advice.text, advice.color, advice.startEnabled,
                      UpgVerdict() == 0 ? ModelMismatchText(UpgHeader(), linked)
                                        : FillText(FillOf(*UpgFirmware())));
}

void frmTools::xcmdBeginUpg_Click() {
    using namespace ToolsShared;
    // One upgrade at a time, of a checked file, into a linked instrument.
    if (UpgVerdict() < 10 || !ws_.instrument().state.Connected || !UpgFirmware() || LinkBusy::Busy()) return;
    const uint8_t verdict = UpgVerdict();
    const FirmwareUpgrade::Outcome outcome =
        FirmwareUpgrade::Run(FirmwareFile::UpgradePlan(*UpgFirmware(), verdict));
    // An instrument brought out of its boot loader is compared afresh when it is linked again.
    if (outcome == FirmwareUpgrade::Outcome::Done && verdict == 100) UpgVerdict() = 0;
}

void frmTools::xcmdUpgNet_Click() {
    lblUpgStatus->clear();
    const auto& t = LanguageManager::LangText();
    const QString address = ConfigManager::CfgText()[ConfigManager::FirmwareAddressText].trimmed();
    // No address set, or one the browser does not take: the user is told where it is set.
    if (address.isEmpty() || !Shell::OpenWebPage(address)) {
        General::ShowNotice(General::MessageKind::Notice, t[Txt::ToolsGetFirmwareFileFrom],
                            t[Txt::NoFirmwareAddress] + QStringLiteral("\r\n") + ConfigManager::ConfigPath());
    }
}
