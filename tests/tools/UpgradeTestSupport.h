#pragma once
// The upgrade page's tests: numbered texts, the main window, a user who picks files in the open
// dialog and answers the message window, and a browser that records what it was asked to open.
#include "FirmwareMaker.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "mainwindow/MDIMain.h"
#include "platform/CommonDialog.h"
#include "platform/Forms.h"
#include "platform/Shell.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace UpgradeTest {

// The user at the dialogs: the file to choose (empty: cancel), the answers to the questions (the
// close button when none is left). Made after the main window, whose message window would
// otherwise take the messages.
class User {
public:
    User() {
        CommonDialog::SetHandler([this](const CommonDialog::Request& r) {
            dialogs.push_back(r);
            CommonDialog::Result result;
            result.accepted = !file.isEmpty();
            result.fileName = file;
            return result;
        });
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            if (onMessage) onMessage(r);
            if (!r.wait) return uint8_t{0};
            const uint8_t answer = answers.empty() ? 1 : answers.front();
            if (!answers.empty()) answers.pop_front();
            return answer;
        });
        Shell::SetWebHandler([this](const QString& address) {
            pages.push_back(address);
            return true;
        });
    }
    ~User() {
        CommonDialog::SetHandler({});
        General::SetMessagePresenter({});
        Shell::SetWebHandler({});
    }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    QString file;
    std::deque<uint8_t> answers;
    std::vector<CommonDialog::Request> dialogs;
    std::vector<General::MessageRequest> messages;
    std::vector<QString> pages;
    std::function<void(const General::MessageRequest&)> onMessage;
};

inline void NumberTexts() {
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
}

inline void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The advice's colour as the label shows it.
inline QString AdviceColor(const frmTools& tools) {
    return tools.lblUpgHelp->styleSheet();
}

inline QString Cell(const QTableWidget& grid, int row, int col) {
    const QTableWidgetItem* item = grid.item(row, col);
    return item ? item->text() : QString();
}

} // namespace UpgradeTest
