// What the demo brings of its own on a first start: its alarm limits, shown in the main window's
// boxes, where the settings hold none; limits the user set are kept.
#include "../mainwindow/mainwindow_fixture.h"
#include "DemoLook.h"
#include "core/AlarmLimits.h"
#include "mainwindow/MDIMain.h"

#include <QLineEdit>
#include <functional>
#include <memory>

using namespace MainWindowTest;

namespace {

TEST(DemoLook, AFirstStartShowsTheDemosLimitsAndASecondKeepsTheUsers) {
    const QString none = UnitManager::NoValueText();
    struct Case {
        const char* name;
        std::function<void(QList<QByteArray>&)> edit; // the settings file's fields 15..18 are the limits
        QStringList shown;
        bool enabled;
    };
    const Case cases[] = {
        {"the settings file as shipped", {}, {"650", "950", "700", "900"}, true},
        {"one limit set by the user",
         [](QList<QByteArray>& f) { f[16] = "20"; },
         {none, "20", none, none},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModules();
        TestSupport::ProgramFolderScope folder;
        folder.copyData(QStringLiteral("Tarnovista.cfg"));
        if (c.edit) {
            QList<QByteArray> fields = folder.read(QStringLiteral("Tarnovista.cfg")).split('|');
            c.edit(fields);
            folder.write(QStringLiteral("Tarnovista.cfg"), fields.join('|'));
        }
        TestSupport::LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
        MDIMain::Services s = MDIMain::DefaultServices();
        s.loadLanguage = NumberTexts;
        s.loadUnits = [] {};
        auto window = std::make_unique<MDIMain>(std::move(s));
        window->Load();
        DemoLook::BringWhereNoneSet();
        QStringList shown;
        for (QLineEdit* box : window->txtAlarm) shown << box->text();
        EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), c.shown.join(QLatin1Char('|')).toStdString());
        for (int k = 0; k < 4; ++k) EXPECT_EQ(AlarmLimits::get().enabled(k), c.enabled) << k;
        window.reset();
    }
}

} // namespace
