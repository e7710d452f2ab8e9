// The simulator's self-description: its fixture lines, and what its encoder writes.
#include "SimFixture.h"
#include "SimScript.h"
#include "TestSupport.h"
#include "core/ProgramSettings.h"
#include "core/UnitManager.h"
#include "link/DevScript.h"
#include "link/Link.h"
#include "link/ScriptTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Parses an encoded instrument from its memory images.
DevScript::ParseResult ParseImage(const SimScriptImage& image) {
    // far is padded with 0xFF up to FarBase so the image's far bytes sit at their own addresses;
    // ClearScript drops any earlier parse first.
    ScriptTest::ImageMemory mem;
    mem.ram = image.ram;
    mem.far.assign(SimScriptImage::FarBase, 0xFF);
    mem.far.insert(mem.far.end(), image.far.begin(), image.far.end());
    DevScript::ClearScript();
    return DevScript::ParseScriptBytes(image.script, mem);
}

} // namespace

// The model text the firmware gives is the model name of its model code, which is all its boot
// loader tells, unless a fixture names another; the demo's instrument and its firmware file name
// that one model.
TEST(SimScript, TheModelTextIsTheModelNameOfTheModelCode) {
    // An empty fixture gives the default TV-105, the same as model 0x0105; script.model replaces
    // the model code's name.
    const std::pair<const char*, const char*> rows[] = {
        {"", "TV-105"},
        {"model = 0x0105\n", "TV-105"},
        {"model = 0x0203\n", "TV-203"},
        {"model = 0x0412\n", "TV-4018"},
        {"model = 0x8700\n", "TV-00"},
        {"model = 0x0203\nscript.model = TX-9\n", "TX-9"},
    };
    for (const auto& [text, model] : rows) {
        const auto d = SimScriptDescription::parse(QString::fromLatin1(text));
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(d->model, model) << text;
    }
    // The default description and the default fixture must agree on the model name.
    EXPECT_EQ(SimScriptDescription().model, SimFixture().modelName());

    const auto read = [](const char* name) {
        QFile file(QStringLiteral(TARNOVISTA_SOURCE_DIR "/sim/fixtures/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(file.readAll());
    };
    // Each shipped fixture is read by both readers, and the firmware file's first '|' field must
    // name the same model.
    for (const char* name : {"demo.fixture", "bluetooth.fixture"}) {
        const auto fixture = SimFixture::parse(read(name));
        const auto d = SimScriptDescription::parse(read(name));
        ASSERT_TRUE(fixture && d) << name;
        EXPECT_EQ(d->model, fixture->modelName()) << name;
        EXPECT_EQ(d->model, read("demo-firmware.fw").section('|', 0, 0)) << name;
    }
}

TEST(SimScript, FixtureLinesDescribeTheInstrument) {
    // The program's parse fills a fresh link's tables and fresh settings' units.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    const QString text = "model = 0x0105\n"
                         "script.model = TX-9   # a comment\n"
                         "script.level_names = One|Two\n"
                         "script.unit = mm, Millimetre|Millimeter, 2, 9999, 0, 30000, 3, 0x83\n"
                         "script.unit = inch, Inch|Zoll, 3, 9999, 0, 1200, 4, 0\n"
                         "script.param = Speed, -, Slow|Fast\n"
                         "script.labkey = Go, 7\n"
                         "script.info = 22, 4711\n"
                         "script.made = 2021-03-04 05:06:07\n"
                         "script.extension = abc\n";
    QString error;
    const auto d = SimScriptDescription::parse(text, &error);
    ASSERT_TRUE(d) << qPrintable(error);
    EXPECT_EQ(d->model, "TX-9");
    ASSERT_EQ(d->units.size(), 2u);
    // The sixth unit field is the maximum and the eighth the exponent, 0x83 for mm; a "-" unit in
    // script.param becomes -1.
    EXPECT_EQ(d->units[1].max, 1200);
    EXPECT_EQ(d->units[0].exponent, 0x83);
    ASSERT_EQ(d->params.size(), 1u);
    EXPECT_EQ(d->params[0].unit, -1);
    ASSERT_EQ(d->labKeys.size(), 1u);

    // Catches any message box the program's parse raises, so none blocks the test.
    TestSupport::MessageBoxRecorder boxes;
    // The encoded image must parse back completely through the program's own script parser.
    EXPECT_EQ(ParseImage(EncodeScript(*d)), DevScript::ParseResult::Complete);
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value,
              DevScript::DevValue(QString("TX-9")));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::SerialNumber].Value,
              DevScript::DevValue(int32_t(4711)));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Data][DataTag::FileExtension].Value,
              DevScript::DevValue(QString("abc")));
    EXPECT_EQ(DevTables::Get().LevelNames[1], "Two");
    // Only two level names, units and lab keys were given, so the slot after each is empty or
    // unused.
    EXPECT_TRUE(DevTables::Get().LevelNames[2].isEmpty());
    EXPECT_EQ(UnitManager::Units()[1].Symbol, "inch");
    EXPECT_FALSE(UnitManager::Units()[2].InUse);
    EXPECT_EQ(DevTables::Get().ParamName2[0], "Speed");
    EXPECT_EQ(DevTables::Get().ParamValueName[0][1], "Fast");
    EXPECT_EQ(DevTables::Get().LabKeys[0].Code, 7);
    EXPECT_TRUE(DevTables::Get().LabKeys[1].Name.isEmpty());

    // The numeric fixture reader leaves the script lines to the description.
    EXPECT_TRUE(SimFixture::parse(text, &error)) << qPrintable(error);
}

TEST(SimScript, BadFixtureLinesAreRefusedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"script.colour = red", "unknown key"},
        {"script.level = 300", "bad number"},
        {"script.unit = mm, Millimetre, 2", "8 fields"},
        {"script.unit = mm, Millimetre, 2, 9999, 0, 70000, 3, 0", "bad unit number"},
        {"script.param = Speed, 20", "bad unit index"},
        {"script.info = 29, 1", "bad information cell"},
        {"script.made = yesterday", "bad date"},
        {"script.languages = 1|x", "bad language code"},
        {"script.model", "key = value"},
        {"script.marker1 = ZoneA|Zone B", "no blanks"},
    };
    for (const auto& [line, why] : cases) {
        QString error;
        EXPECT_FALSE(SimScriptDescription::parse(QString("# first\n") + line, &error)) << line;
        EXPECT_TRUE(error.startsWith("line 2: ")) << qPrintable(error);
        EXPECT_TRUE(error.contains(why)) << qPrintable(error);
    }
}
