#pragma once
// A started main window whose outside services are recorded, with the notices it gives.
#include "link/Link.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow_fixture.h"

#include <memory>
#include <vector>

namespace MainWindowTest {

class StartedMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        UnitManager::Reset();
        MDIMain::Services s = MDIMain::DefaultServices();
        s.loadLanguage = NumberTexts;
        s.loadUnits = [] {};
        s.findDevice = [this] { return devicePresent; };
        s.openConnectDialog = [this] { calls.push_back(QStringLiteral("open connect")); };
        s.doConnect = [this] {
            calls.push_back(QStringLiteral("connect"));
            if (onConnect) onConnect();
        };
        s.pollBluetooth = [this] { calls.push_back(QStringLiteral("blue poll")); };
        s.openDataFile = [this] { calls.push_back(QStringLiteral("open file")); };
        s.saveDataFile = [this] { calls.push_back(QStringLiteral("save file")); };
        adjust(s);
        window = std::make_unique<MDIMain>(std::move(s));
        window->Load();
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            notices.push_back(r);
            return uint8_t{0};
        });
    }
    void TearDown() override {
        window.reset();
        General::SetMessagePresenter({});
    }
    // Lets a test change the services before the window is made.
    virtual void adjust(MDIMain::Services&) {}

    // A fresh link for each test, made first.
    const LinkScope link;
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    std::unique_ptr<MDIMain> window;
    std::vector<QString> calls;
    std::vector<General::MessageRequest> notices;
    bool devicePresent = false;
    std::function<void()> onConnect;
};

} // namespace MainWindowTest
