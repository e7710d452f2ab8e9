/*
 * A developer console that runs single link commands by hand and shows their raw results. The
 * constructor lays out the address, size, time and date boxes, sixteen data boxes, a display line
 * and a grid of buttons whose order of adding decides their place. Each button handler reads its
 * boxes through the argument helpers, makes one DevCommands or DualComm call and dumps the buffers
 * or the identity block into Text1. Link commands return at once while LinkBusy reports an
 * exchange. A box without a fitting number stops its command with a status message before anything
 * is sent.
 */
#include "instrument/Form1.h"

#include "core/Instrument.h"
#include "core/MessageRequest.h"
#include "instrument/ConsoleDumps.h"
#include "link/DevCommands.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/LinkBusy.h"
#include "link/MyUSB_Lib.h"
#include "platform/CodePage.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int BlockSize = 64;

// Creates an edit of fixed width without a parent; it gets its owner when it is added to a layout.
QLineEdit* box(const QString& text, int width = 60) {
    auto* edit = new QLineEdit(text);
    edit->setFixedWidth(width);
    return edit;
}

// A date or a time typed in the locale's forms, or in the ISO form.
template <class T> T readLocale(const QString& text) {
    const QLocale locale;
    // The short form is tried before the long one, and the ISO form only when both fail, so an ISO
    // text such as 2024-01-31 is still read when the locale's forms do not take it.
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        T value;
        if constexpr (std::is_same_v<T, QDate>) {
            value = locale.toDate(text.trimmed(), format);
        } else {
            value = locale.toTime(text.trimmed(), format);
        }
        if (value.isValid()) return value;
    }
    return T::fromString(text.trimmed(), Qt::ISODate);
}
} // namespace

Form1::Form1(Workspace& ws) : ws_(ws) {
    buildStandardChrome(QStringLiteral("Form1"));
    auto* grid = new QGridLayout(body());
    grid->addWidget(new QLabel(QStringLiteral("Addr")), 0, 0);
    txtAddr = box(QStringLiteral("2000"), 90);
    grid->addWidget(txtAddr, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Size")), 0, 2);
    txtSize = box(QStringLiteral("4"));
    grid->addWidget(txtSize, 0, 3);
    lblStatus = new QLabel(QStringLiteral("??????"));
    lblStatus->setTextFormat(Qt::PlainText);
    grid->addWidget(lblStatus, 0, 4);
    txtTime = box(QStringLiteral("12:00"), 70);
    // The date box starts with 1 January 2000 in the locale's short form, the first form
    // readLocale tries.
    txtDate = box(QLocale().toString(QDate(2000, 1, 1), QLocale::ShortFormat), 90);
    const auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        line->setSpacing(3);
        for (QWidget* w : widgets) line->addWidget(w);
        line->addStretch(1);
        return line;
    };
    grid->addLayout(
        row({new QLabel(QStringLiteral("Time")), txtTime, new QLabel(QStringLiteral("Date")), txtDate}), 0,
        5);
    Label2 = new QLabel;
    Label2->setTextFormat(Qt::PlainText);
    Label2->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    grid->addWidget(Label2, 1, 0, 1, 6);
    // Sixteen data boxes, txtData(0..15), in one row. The first six also hold the clock fields in
    // the order the label gives: hour, minute, second, day, month, year.
    for (int k = 0; k < 16; ++k) txtData[k] = box(QStringLiteral("100"), 34);
    QHBoxLayout* data = row({});
    for (int k = 0; k < 16; ++k) data->insertWidget(k, txtData[k]);
    data->insertWidget(16, new QLabel(QStringLiteral("H:M:S  D/M/A")));
    grid->addLayout(data, 2, 0, 1, 6);
    txtX = box(QStringLiteral("0"), 36);
    txtY = box(QStringLiteral("2"), 36);
    txtFont = box(QStringLiteral("0"), 36);
    txtText = box(QStringLiteral("Kolvo-USB"), 140);
    chkClear = new QCheckBox(QStringLiteral("Clear"));
    grid->addLayout(row({new QLabel(QStringLiteral("X")), txtX, new QLabel(QStringLiteral("Y")), txtY,
                         new QLabel(QStringLiteral("Font")), txtFont, txtText, chkClear}),
                    3, 0, 1, 6);
    // The buttons go into their own grid widget so that addButton can count what it already holds
    // and place the next one.
    buttons_ = new QWidget;
    new QGridLayout(buttons_);
    grid->addWidget(buttons_, 4, 0, 1, 6);
    Text1 = new QPlainTextEdit;
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    grid->addWidget(Text1, 5, 0, 1, 6);
    grid->setRowStretch(5, 1);

    addButton(QStringLiteral("Command1"), QStringLiteral("Connect"), &Form1::Command1_Click);
    addButton(QStringLiteral("Command2"), QStringLiteral("Ping"), &Form1::Command2_Click);
    addButton(QStringLiteral("Command3"), QStringLiteral("Terminate"), &Form1::Command3_Click);
    addButton(QStringLiteral("Command4"), QStringLiteral("Ver ErrorTitle"), &Form1::Command4_Click);
    addButton(QStringLiteral("cmd_ReadScript"), QStringLiteral("Read Script"), &Form1::cmd_ReadScript_Click);
    addButton(QStringLiteral("cmd_ReadRAM"), QStringLiteral("Read RAM"), &Form1::cmd_ReadRAM_Click);
    addButton(QStringLiteral("cmd_ReadEEP"), QStringLiteral("Read EEP"), &Form1::cmd_ReadEEP_Click);
    addButton(QStringLiteral("cmd_ReadClock"), QStringLiteral("Read Clock"), &Form1::cmd_ReadClock_Click);
    addButton(QStringLiteral("cmd_WriteRAM"), QStringLiteral("Write RAM"), &Form1::cmd_WriteRAM_Click);
    addButton(QStringLiteral("cmd_WriteEEP"), QStringLiteral("Write EEP"), &Form1::cmd_WriteEEP_Click);
    addButton(QStringLiteral("cmd_StoreEEP"), QStringLiteral("Store EEP"), &Form1::cmd_StoreEEP_Click);
    addButton(QStringLiteral("cmd_WriteClock"), QStringLiteral("Write Clock"), &Form1::cmd_WriteClock_Click);
    addButton(QStringLiteral("cmd_WriteDisp"), QStringLiteral("Write Display"), &Form1::cmd_WriteDisp_Click);
    addButton(QStringLiteral("cmdEnaWr"), QStringLiteral("ENA-WR"), &Form1::cmdEnaWr_Click);
    addButton(QStringLiteral("cmdDisWr"), QStringLiteral("DIS-WR"), &Form1::cmdDisWr_Click);
    addButton(QStringLiteral("cmd_ReadDlogTab"), QStringLiteral("Read DlogTab"),
              &Form1::cmd_ReadDlogTab_Click);
    addButton(QStringLiteral("cmdLoadToSto"), QStringLiteral("Load To STO"), &Form1::cmdLoadToSto_Click);
    addButton(QStringLiteral("cmdClrToSto"), QStringLiteral("Clr To STO"), &Form1::cmdClrToSto_Click);
    addButton(QStringLiteral("cmd_ClearDump"), QStringLiteral("CLR"), &Form1::cmd_ClearDump_Click);
    addButton(QStringLiteral("cmd_SeeScript"), QStringLiteral("See Script"), &Form1::cmd_SeeScript_Click);
    addButton(QStringLiteral("cmd_seeLabKeys"), QStringLiteral("See LabKeys"), &Form1::cmd_seeLabKeys_Click);
    addButton(QStringLiteral("cmd_SeeArgTags"), QStringLiteral("See ArgTags"), &Form1::cmd_SeeArgTags_Click);
    addButton(QStringLiteral("cmd_SeeDlog"), QStringLiteral("See Dlog"), &Form1::cmd_SeeDlog_Click);
    addButton(QStringLiteral("cmd_SeeUnitOne"), QStringLiteral("See Unit One"), &Form1::cmd_SeeUnitOne_Click);
    addButton(QStringLiteral("cmd_SeeF0"), QStringLiteral("See F0 (file)"), &Form1::cmd_SeeF0_Click);
    addButton(QStringLiteral("cmd_Compress"), QStringLiteral("Compress"), &Form1::cmd_Compress_Click);
    addButton(QStringLiteral("cmd_Expand"), QStringLiteral("Expand"), &Form1::cmd_Expand_Click);
}

// The n-th button added (counting from 0) goes to row n / 6, column n % 6, so "Read EEP", the
// seventh, lands at row 1, column 0. Buttons are found later by object name, so the names must
// differ.
void Form1::addButton(const QString& name, const QString& caption, void (Form1::*handler)()) {
    auto* b = new QPushButton(caption, buttons_);
    b->setObjectName(name);
    auto* layout = static_cast<QGridLayout*>(buttons_->layout());
    const int n = layout->count();
    layout->addWidget(b, n / 6, n % 6);
    connect(b, &QPushButton::clicked, this, handler);
}

QPushButton* Form1::button(const QString& name) const {
    return buttons_->findChild<QPushButton*>(name);
}

void Form1::Load() {
    // The console keeps its size: its controls do not stretch it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // Keeps the top left corner and sets the size to 10900 by 8565 twips.
    setRectTwips(QRectF(rectTwips().topLeft(), QSizeF(10900, 8565)));
    // A heading of the digits 0 to 7, fifteen characters apart, in a fixed font on the row under
    // the address boxes.
    Label2->setText(
        QStringLiteral("      0              1              2              3              4              5") +
        QStringLiteral("              6              7"));
}

// ---- Members ----

void Form1::ShowDebug() {
    Text1->setPlainText(ConsoleDumps::IdentityBlock());
}

void Form1::DumpToDev() {
    // Shows 33 rows of 16, 528 bytes of ToDev; DumpFromDev shows 65 rows, 1040 bytes of FromDev.
    Text1->setPlainText(ConsoleDumps::BufferDump(DualComm::Get().ToDev.data(), 33));
}

void Form1::DumpFromDev() {
    Text1->setPlainText(ConsoleDumps::BufferDump(DualComm::Get().FromDev.data(), 65));
}

bool Form1::LoadData() {
    // All sixteen boxes are read into a local array first, so ToDev changes only when every box
    // fits. The first box that does not fit stops the load and is named in the status. Only the
    // first 16 bytes of ToDev are written.
    std::array<uint8_t, 16> bytes{};
    for (int k = 0; k < 16; ++k) {
        const std::optional<uint8_t> b = byteIn(txtData[k], QStringLiteral("txtData(%1)").arg(k));
        if (!b) return false;
        bytes[k] = *b;
    }
    std::copy(bytes.begin(), bytes.end(), DualComm::Get().ToDev.begin());
    return true;
}

QString Form1::MyChr(uint8_t MyValue) {
    return ConsoleDumps::MyChr(MyValue);
}

void Form1::ShowUsbToDev() {
    Text1->setPlainText(ConsoleDumps::HexBytes(MyUSB_Lib::Get().OutReport.data(), 16));
}

void Form1::ShowUsbFromDev() {
    // Appends rather than replaces, so the bytes follow whatever the caller put in Text1: two
    // lines of 16, FromDev bytes 0 to 15 and then 16 to 31.
    Text1->setPlainText(Text1->toPlainText() + QStringLiteral("\n") +
                        ConsoleDumps::HexBytes(DualComm::Get().FromDev.data(), 16) + QStringLiteral("\n") +
                        ConsoleDumps::HexBytes(DualComm::Get().FromDev.data() + 16, 16));
}

void Form1::LoadBufferToDev() {
    // The test text goes through the code page, and ToDev receives as many bytes as the conversion
    // yields, from byte 0.
    const QByteArray text = CodePage::FromUnicode(ConsoleDumps::TestText());
    std::copy(text.begin(), text.end(), DualComm::Get().ToDev.begin());
}

void Form1::ClearBufferToDev() {
    std::fill_n(DualComm::Get().ToDev.begin(), 2049, uint8_t{255});
}

// ---- Arguments ----

void Form1::notFitting(const QString& name) {
    lblStatus->setText(QStringLiteral("%1 does not hold a number that fits: nothing was sent").arg(name));
}

// When the text does not fit a byte, this sets the status naming the box and returns nothing;
// callers check the result and stop. longIn does the same for 32-bit values.
std::optional<uint8_t> Form1::byteIn(const QLineEdit* edit, const QString& name) {
    const std::optional<uint8_t> v = ConsoleDumps::ByteArgument(edit->text());
    if (!v) notFitting(name);
    return v;
}

std::optional<int32_t> Form1::longIn(const QLineEdit* edit, const QString& name) {
    const std::optional<int32_t> v = ConsoleDumps::LongArgument(edit->text());
    if (!v) notFitting(name);
    return v;
}

// ---- Buttons ----

void Form1::Command1_Click() {
    if (LinkBusy::Busy()) return;
    DualComm::OpenLink();
    ShowDebug();
}

void Form1::Command2_Click() {
    if (LinkBusy::Busy()) return;
    // After the device information is requested, the console shows the refreshed identity block
    // and appends the first 32 reply bytes.
    DevCommands::GetDeviceInfo(true);
    ShowDebug();
    ShowUsbFromDev();
}

void Form1::Command3_Click() {
    if (LinkBusy::Busy()) return;
    DevCommands::EndSession(500);
}

void Form1::Command4_Click() {
    Text1->setPlainText(General::Channel().ErrorTitle);
}

void Form1::cmd_ReadScript_Click() {
    if (LinkBusy::Busy()) return;
    // The workspace is marked connected before the script is read, and afterwards the status shows
    // the script size kept in the instrument state.
    ws_.instrument().state.Connected = true;
    DevCommands::ReadScript();
    DumpFromDev();
    lblStatus->setText(QString::number(ws_.instrument().state.ScriptSize));
}

void Form1::cmd_ReadRAM_Click() {
    if (LinkBusy::Busy()) return;
    const std::optional<int32_t> addr = longIn(txtAddr, QStringLiteral("txtAddr"));
    // The size is read only when the address fits, so the status names the first box that fails. A
    // RAM read takes its size as a byte (0 to 255), an EEPROM read as a 32-bit value.
    const std::optional<uint8_t> size = addr ? byteIn(txtSize, QStringLiteral("txtSize")) : std::nullopt;
    if (!size) return;
    DevCommands::ReadRam(*addr, *size);
    DumpFromDev();
}

void Form1::cmd_ReadEEP_Click() {
    if (LinkBusy::Busy()) return;
    const std::optional<int32_t> addr = longIn(txtAddr, QStringLiteral("txtAddr"));
    const std::optional<int32_t> size = addr ? longIn(txtSize, QStringLiteral("txtSize")) : std::nullopt;
    if (!size) return;
    DevCommands::ReadEeprom(*addr, *size);
    DumpFromDev();
}

void Form1::cmd_ReadClock_Click() {
    if (LinkBusy::Busy()) return;
    const QDateTime when = DevCommands::ReadClock();
    // An invalid reading leaves the text empty; the first 32 reply bytes are appended below in
    // either case.
    Text1->setPlainText(when.isValid() ? QLocale().toString(when, QLocale::ShortFormat) : QString());
    ShowUsbFromDev();
}

void Form1::cmd_WriteRAM_Click() {
    if (LinkBusy::Busy()) return;
    const std::optional<int32_t> addr = longIn(txtAddr, QStringLiteral("txtAddr"));
    std::optional<uint8_t> size = addr ? byteIn(txtSize, QStringLiteral("txtSize")) : std::nullopt;
    // LoadData runs only after the address and size fit, and it puts the sixteen data boxes into
    // ToDev before the write sends them.
    if (!size || !LoadData()) return;
    DevCommands::WriteRam(*addr, *size);
}

void Form1::cmd_WriteEEP_Click() {
    if (LinkBusy::Busy()) return;
    const std::optional<int32_t> addr = longIn(txtAddr, QStringLiteral("txtAddr"));
    std::optional<uint8_t> size = addr ? byteIn(txtSize, QStringLiteral("txtSize")) : std::nullopt;
    if (!size || !LoadData()) return;
    DevCommands::WriteEeprom(*addr, *size);
}

void Form1::cmd_StoreEEP_Click() {
    if (LinkBusy::Busy()) return;
    std::optional<int32_t> addr = longIn(txtAddr, QStringLiteral("txtAddr"));
    std::optional<int32_t> size = addr ? longIn(txtSize, QStringLiteral("txtSize")) : std::nullopt;
    if (!size) return;
    // The block goes to the next 64-byte boundary at or after the typed address.
    const int64_t boundary = (static_cast<int64_t>(*addr) + BlockSize - 1) / BlockSize * BlockSize;
    // For example, address 2000 gives (2000 + 63) / 64 × 64 = 2048, and 2048 stays 2048. The sum
    // is made in 64 bits so this check can see overflow: 2147483647 rounds up to 2147483648, which
    // is reported as not fitting.
    if (boundary > INT32_MAX) return notFitting(QStringLiteral("txtAddr"));
    lblStatus->setText(QStringLiteral("Saving..."));
    auto at = static_cast<int32_t>(boundary);
    DevCommands::StoreBlock(at, *size);
    const int16_t result = DevCommands::Get().BlockWriteResult;
    // "Done!!!!" appears only when the block write result equals BlockWriteDone; otherwise the
    // status shows the result code itself.
    lblStatus->setText(result == DevCommands::BlockWriteDone
                           ? QStringLiteral("Done!!!!")
                           : QStringLiteral("Block write result %1").arg(result));
}

void Form1::cmd_WriteClock_Click() {
    if (LinkBusy::Busy()) return;
    std::array<int16_t, 6> f{};
    for (int k = 0; k < 6; ++k) {
        // Each field is read as a 16-bit signed value, so negative and oversized fields pass here
        // and are carried by the date arithmetic below.
        const std::optional<int16_t> v = ConsoleDumps::IntArgument(txtData[k]->text());
        if (!v) return notFitting(QStringLiteral("txtData(%1)").arg(k));
        f[k] = *v;
    }
    // Fields past their ranges carry into the next month, year, day or minute.
    const int year = f[5] < 100 ? 2000 + f[5] : f[5];
    const QDate date = QDate(year, 1, 1).addMonths(f[4] - 1).addDays(f[3] - 1);
    const QDateTime when = QDateTime(date, QTime(0, 0)).addSecs(f[0] * 3600LL + f[1] * 60LL + f[2]);
    // A result that is not a valid date-time sends nothing, and the status names all six boxes.
    if (!when.isValid()) return notFitting(QStringLiteral("txtData(0..5)"));
    DevCommands::WriteClock(when);
}

void Form1::cmd_WriteDisp_Click() {
    if (LinkBusy::Busy()) return;
    // Font, x and y are read in that order, each only when the one before fits.
    const std::optional<uint8_t> font = byteIn(txtFont, QStringLiteral("txtFont"));
    const std::optional<uint8_t> x = font ? byteIn(txtX, QStringLiteral("txtX")) : std::nullopt;
    const std::optional<uint8_t> y = x ? byteIn(txtY, QStringLiteral("txtY")) : std::nullopt;
    if (!y) return;
    DevCommands::WriteDisplay(chkClear->isChecked(), *font, *x, *y, txtText->text());
}

void Form1::cmdEnaWr_Click() {
    if (!LinkBusy::Busy()) DevCommands::EnableWrite();
}

void Form1::cmdDisWr_Click() {
    if (!LinkBusy::Busy()) DevCommands::DisableWrite();
}

void Form1::cmd_ReadDlogTab_Click() {
    if (!LinkBusy::Busy()) DevScript::ReadDlogTable();
}

void Form1::cmdLoadToSto_Click() {
    LoadBufferToDev();
}

void Form1::cmdClrToSto_Click() {
    ClearBufferToDev();
}

void Form1::cmd_ClearDump_Click() {
    std::fill_n(DualComm::Get().ToDev.begin(), 4001, uint8_t{0});
    std::fill_n(DualComm::Get().FromDev.begin(), 4001, uint8_t{0});
}

void Form1::cmd_SeeScript_Click() {
    Text1->setPlainText(ConsoleDumps::ScriptTable());
}

void Form1::cmd_seeLabKeys_Click() {
    Text1->setPlainText(ConsoleDumps::LabKeysDump());
}

void Form1::cmd_SeeArgTags_Click() {
    Text1->setPlainText(ConsoleDumps::ArgTagsDump());
}

void Form1::cmd_SeeDlog_Click() {
    Text1->setPlainText(ConsoleDumps::DlogDump());
}

void Form1::cmd_SeeUnitOne_Click() {
    Text1->setPlainText(ConsoleDumps::UnitsDump());
}

void Form1::cmd_SeeF0_Click() {
    Text1->setPlainText(ConsoleDumps::SlotDump(ws_, 0));
}

void Form1::cmd_Compress_Click() {
    const QDate date = readLocale<QDate>(txtDate->text());
    const QTime time = readLocale<QTime>(txtTime->text());
    // Both texts are read before either is checked, and the date is reported first when both fail.
    if (!date.isValid()) return notFitting(QStringLiteral("txtDate"));
    if (!time.isValid()) return notFitting(QStringLiteral("txtTime"));
    // The packed words are written into the time box, replacing the time that was read.
    txtTime->setText(ConsoleDumps::PackedWords(date, time));
}
