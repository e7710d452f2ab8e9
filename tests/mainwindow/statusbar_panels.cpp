// The main window's status panels: the link, the instrument (linked, greeted over Bluetooth, from a
// data file, none) and the Bluetooth reception state.
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "link/DevScript.h"
#include "link/MainStatus.h"
#include "menus_fixture.h"
#include "platform/PictureBox.h"

#include <QFontMetrics>
#include <QLabel>

using namespace MainWindowTest;

namespace {

class StatusBarTest : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        // The script is cleared so that no device description left by an earlier test reaches the
        // instrument panel.
        DevScript::ClearScript();
    }
    // The model entry is either set to "TVA 200" with type 14 or emptied with type 255; the
    // variant is always "Pro", so only the model decides what the panel names.
    void describe(bool present) {
        auto& model = DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model];
        auto& variant = DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant];
        model.Type = present ? 14 : 255;
        model.Value = present ? DevScript::DevValue(QStringLiteral("TVA 200")) : DevScript::DevValue();
        variant.Type = 14;
        variant.Value = QStringLiteral("Pro");
    }
    QString panel(int k) {
        // The status bar is refreshed first, so the panel's text reflects the state the test has
        // just set.
        window->UpdateStatusBar();
        return window->lblPanel[k]->text();
    }
};

TEST_F(StatusBarTest, LinkPanelNamesTheTransportAndItsPort) {
    LinkState::Get().ComPort = 3;
    LinkState::Get().BluePort = 12;
    // The unknown transport 7 must come right after transport 2, since the panel is expected to
    // keep 2's text.
    const std::pair<int16_t, QString> cases[] = {{0, QStringLiteral("T36")},
                                                 {1, QStringLiteral("T37 (Com 3)")},
                                                 {2, QStringLiteral("T930 (Com 12)")},
                                                 {7, QStringLiteral("T930 (Com 12)")}}; // unknown: unchanged
    for (const auto& [transport, text] : cases) {
        LinkState::Get().Transport = transport;
        EXPECT_EQ(panel(0), text) << transport;
    }
}

TEST_F(StatusBarTest, InstrumentPanelByLinkGreetingDataFileOrNothing) {
    // With no file instrument, no greeting and no link, the panel shows T38 alone.
    EXPECT_EQ(panel(1), QStringLiteral("T38"));
    LinkState::Get().FileDevLoaded = true;
    describe(true);
    EXPECT_EQ(panel(1), QStringLiteral("T0: TVA 200-Pro"));
    Bluetooth::Get().BlueFlags = 0x8000; // a transfer's greeting, no link
    EXPECT_EQ(panel(1), QStringLiteral("T39: TVA 200-Pro"));
    Bluetooth::Get().BlueFlags = 0;
    // With the greeting cleared and the link up, the panel keeps the T39 prefix.
    LinkState::Get().Connected = true;
    EXPECT_EQ(panel(1), QStringLiteral("T39: TVA 200-Pro"));
    describe(false);
    EXPECT_EQ(panel(1), QStringLiteral("T39: T40")) << "a linked instrument that described no model";
}

TEST_F(StatusBarTest, BluetoothPanelSaysWhatThePortDoes) {
    const struct {
        int16_t state;
        bool lost;
        const char* text;
    } cases[] = {
        {1, false, "T114"}, {2, false, "T115"}, {0, false, "T880"}, {0, true, "T881"}, {1, false, "T114"}};
    for (const auto& c : cases) {
        DualComm::Get().BlueState = c.state;
        DualComm::Get().BlueLost = c.lost;
        EXPECT_EQ(panel(2), QString::fromLatin1(c.text)) << c.state << c.lost;
    }
}

// A panel is as wide as its text needs, in whatever font the desktop gives it, and the panels after
// it move along; the status bar's picture in docs/ is this one (written there when
// TARNOVISTA_DOCS_DIR names the folder).
TEST_F(StatusBarTest, EveryPanelShowsItsWholeText) {
    // The panels get real-length texts so that the width checks below measure realistic strings.
    LanguageManager::LangText()[Txt::Serial] = QStringLiteral("RS-232");
    LanguageManager::LangText()[Txt::Instrument] = QStringLiteral("Instrument");
    LanguageManager::LangText()[Txt::BluetoothListening] = QStringLiteral("Bluetooth: listening");
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = 3;
    LinkState::Get().Connected = true;
    DualComm::Get().BlueState = 1;
    describe(true);
    // A longer model and a variant containing a space and parentheses make panel 1 the widest
    // text.
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value =
        DevScript::DevValue(QStringLiteral("TV-300"));
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value =
        DevScript::DevValue(QStringLiteral("Plus (S)"));
    const QFont desktop = window->font();
    // The desktop's font size is tried along with 12 and 16 points, so the panels must grow with
    // the font.
    for (const qreal points : {desktop.pointSizeF(), 12.0, 16.0}) {
        QFont font = desktop;
        font.setPointSizeF(points);
        window->setFont(font);
        EXPECT_EQ(panel(1), QStringLiteral("Instrument: TV-300-Plus (S)"));
        for (int k = 0; k < 5; ++k) {
            const QLabel* label = window->lblPanel[k];
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << points << " pt, panel " << k;
            if (k > 0) {
                // Each panel must begin to the right of the previous panel's right edge, so that
                // no two panels overlap.
                EXPECT_GT(label->x(), window->lblPanel[k - 1]->geometry().right())
                    << points << " pt, panel " << k;
            }
        }
    }
    // The desktop font is restored before any picture is taken.
    window->setFont(desktop);
    window->UpdateStatusBar();
    const QString folder = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    if (!folder.isEmpty()) {
        const QLabel* last = window->lblPanel[2];
        // The picture reaches 40 pixels past the last panel, capped at the bar's own width.
        const int width = std::min(window->picMySbar->width(), last->geometry().right() + 40);
        EXPECT_TRUE(window->picMySbar->grab(QRect(0, 0, width, window->picMySbar->height()))
                        .save(folder + "/status-bar.png"));
    }
}

} // namespace
