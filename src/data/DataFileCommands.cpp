/*
 * Helpers behind the data-file commands, as free functions over shared state: the device tables,
 * the link state, the alarm limits and the language texts. The extension, filter and title helpers
 * only work on strings. TakeOverFileInstrument and TakeOverFileUnit copy what a file read into the
 * workspace into the shared tables. OfLinkedInstrument and LinkedModelDiffers compare the linked
 * model text with a file's. The two message builders only assemble texts.
 */
#include "data/DataFileCommands.h"

#include "core/AlarmLimits.h"
#include "core/DevTables.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/DataFile.h"
#include "data/GridShared.h"

#include <QDir>
#include <QFileInfo>

namespace DataFileCommands {

QString OpenExtension(const QString& title) {
    // Only the first "." counts, so "run.grid.csv" gives "GRID.CSV"; a title without one keeps its
    // case.
    const qsizetype dot = title.indexOf(QLatin1Char('.'));
    return dot < 0 ? title : title.mid(dot + 1).toUpper();
}

bool ExtensionAllowed(const QString& extension, const QString& openFileExt) {
    return openFileExt.isEmpty() || openFileExt == QStringLiteral("*") || extension == openFileExt;
}

QString OpenFilter() {
    return LanguageManager::LangText()[Txt::DataFilesFilter] +
           LanguageManager::LangText()[Txt::AllFilesFilter];
}

bool OfLinkedInstrument(const QString& path) {
    if (!LinkState::Get().Connected) return false;
    // Empty when the file cannot be opened or no Device tag stands in its first 64 KiB, so such a
    // file counts as not the instrument's.
    const std::optional<QString> model = GridShared::DataFileModel(path);
    return model && *model == DevTables::ValueText(
                                  DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value);
}

QString OfferedExtension(const QString& deviceExtension) {
    QString ext;
    // Non-ASCII letters and digits are dropped too: " dät1 " gives "dt1".
    for (QChar ch : deviceExtension.trimmed())
        if (ch.isLetterOrNumber() && ch.unicode() < 128) ext += ch;
    return ext.isEmpty() ? QStringLiteral("wxx") : ext;
}

QString SavedTitle(const QString& title, const QString& deviceExtension) {
    const QString name = title.trimmed();
    // Any "." counts, wherever it stands: "run" with extension "DAT" gives "run.DAT", while
    // "run.old" stays as typed.
    return name.contains(QLatin1Char('.')) ? name
                                           : name + QLatin1Char('.') + OfferedExtension(deviceExtension);
}

QString SaveFilter(const QString& deviceExtension) {
    const QString ext = OfferedExtension(deviceExtension);
    return LanguageManager::LangText()[Txt::GridDataFile] + QStringLiteral(" ") + ext +
           QStringLiteral(" (*.") + ext + QStringLiteral(");;") +
           LanguageManager::LangText()[Txt::GridCsvFilter];
}

bool IsCsvTitle(const QString& title) {
    // No "." is needed: "mycsv" counts as CSV as well.
    return title.right(3).toUpper() == QStringLiteral("CSV");
}

QString FolderOf(const QString& path) {
    const QString folder = QFileInfo(path).path();
    // A bare file name gives "./"; a root path such as "/" already ends in the separator and is
    // kept.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString TitleOf(const QString& path) {
    return QFileInfo(path).fileName();
}

void TakeOverFileInstrument(const Workspace& ws) {
    const auto& info = ws.FileDevInfo;
    auto& dv = DevTables::Get().DevVar;
    // The indices follow readDevice: entries 0, 1, 2 and 4 are texts, the rest whole numbers.
    // Entries the file left out keep the workspace's earlier values.
    dv[DevGroup::Identity][IdentityTag::Model].Value = info[0].toString();
    dv[DevGroup::Identity][IdentityTag::Level].Value = info[1].toString();
    dv[DevGroup::Identity][IdentityTag::Variant].Value = info[2].toString();
    dv[DevGroup::Identity][IdentityTag::SerialNumber].Value = static_cast<int32_t>(info[3].toInt());
    dv[DevGroup::Data][DataTag::FileExtension].Value = info[4].toString();
    dv[DevGroup::Data][DataTag::GraphBits].Value = static_cast<int32_t>(info[5].toInt());
    dv[DevGroup::Data][DataTag::GridBits].Value = static_cast<int32_t>(info[6].toInt());
    LinkState::Get().ModelCode = info[7].toInt();
    LinkState::Get().VersionBuild = info[8].toInt();
}

void TakeOverFileUnit(FileSlot& fs) {
    const std::optional<uint8_t> unit = GridShared::RecordsUnit(fs);
    // RecordsUnit gives nothing when the value records mix units, when there are none, or when
    // their unit is not in use; the units then stay as they were.
    if (!unit) return;
    LinkState::Get().OneUnit = *unit;
    // The limits follow from the unit they were kept in, that of the table the file replaced.
    AlarmLimits::get().setDisplayUnit(*unit);
}

bool LinkedModelDiffers(const Workspace& ws) {
    return DevTables::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value) !=
           ws.FileDevInfo[0].toString();
}

General::MessageRequest RefusalMessage() {
    const auto& t = LanguageManager::LangText();
    General::MessageRequest message;
    message.kind = General::MessageKind::Refused;
    message.title = t[Txt::OtherInstrumentTitle];
    // The two texts stand on separate lines, joined by CR LF.
    message.text = t[Txt::OtherInstrumentFile] + QStringLiteral("\r\n") + t[Txt::OtherInstrumentAdvice];
    return message;
}

General::MessageRequest FailureMessage(int titleText, const QString& failure) {
    General::MessageRequest message;
    message.kind = General::MessageKind::Error;
    message.title = LanguageManager::LangText()[titleText];
    // The failure text is shown as passed in; only the title is looked up.
    message.text = failure;
    return message;
}

} // namespace DataFileCommands
