#pragma once
// The service console: a child window of buttons that each run one instrument command with the
// arguments typed into its boxes, and a large text box where it dumps the link's buffers, the
// identity block and the instrument's tables. Nothing in the program opens it.
#include "platform/ChildWindow.h"

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Workspace;

class Form1 : public ChildWindow {
    Q_OBJECT
public:
    explicit Form1(Workspace& ws);
    void Load() override;

    void ShowDebug();
    void DumpToDev();
    void DumpFromDev();
    // ToDev(0..15) = the data boxes; false (naming the box) when one does not hold a byte.
    bool LoadData();
    static QString MyChr(uint8_t MyValue);
    void ShowUsbToDev();
    void ShowUsbFromDev();
    void LoadBufferToDev();
    void ClearBufferToDev();

    // The buttons, by their names.
    QPushButton* button(const QString& name) const;

    QLineEdit* txtAddr;
    QLineEdit* txtSize;
    std::array<QLineEdit*, 16> txtData{};
    QLineEdit* txtX;
    QLineEdit* txtY;
    QLineEdit* txtFont;
    QLineEdit* txtText;
    QCheckBox* chkClear;
    QLineEdit* txtTime;
    QLineEdit* txtDate;
    QLabel* lblStatus;
    QLabel* Label2;
    QPlainTextEdit* Text1;

private:
    Workspace& ws_; // the console dumps its slots
    void addButton(const QString& name, const QString& caption, void (Form1::*handler)());
    // The number in a box as the type the command takes; nothing (named in the status line) when
    // it does not fit.
    std::optional<uint8_t> byteIn(const QLineEdit* box, const QString& name);
    std::optional<int32_t> longIn(const QLineEdit* box, const QString& name);
    void notFitting(const QString& name);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void cmd_ReadScript_Click();
    void cmd_ReadRAM_Click();
    void cmd_ReadEEP_Click();
    void cmd_ReadClock_Click();
    void cmd_WriteRAM_Click();
    void cmd_WriteEEP_Click();
    void cmd_StoreEEP_Click();
    void cmd_WriteClock_Click();
    void cmd_WriteDisp_Click();
    void cmdEnaWr_Click();
    void cmdDisWr_Click();
    void cmd_ReadDlogTab_Click();
    void cmdLoadToSto_Click();
    void cmdClrToSto_Click();
    void cmd_ClearDump_Click();
    void cmd_SeeScript_Click();
    void cmd_seeLabKeys_Click();
    void cmd_SeeArgTags_Click();
    void cmd_SeeDlog_Click();
    void cmd_SeeUnitOne_Click();
    void cmd_SeeF0_Click();
    void cmd_Compress_Click();
    void cmd_Expand_Click() {}

    QWidget* buttons_;
};
