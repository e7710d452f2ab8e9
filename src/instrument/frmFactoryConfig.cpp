/*
 * Builds the factory-settings form in one grid. Twelve parameter rows fill columns 0-3, each as
 * title, minus, value and plus, and the manufacturing fields sit beside them in columns 4-5, with
 * a comments box and four buttons below. Only the load-file button is connected, and its slot does
 * nothing.
 */
#include "instrument/frmFactoryConfig.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

frmFactoryConfig::frmFactoryConfig() {
    buildStandardChrome(QStringLiteral("Seteos de fabrica (Uso interno)"));
    auto* grid = new QGridLayout(body());
    for (int k = 0; k < 12; ++k) {
        lblParTitle[k] = new QLabel(QStringLiteral("Parameter %1").arg(k));
        txtPar[k] = new QLineEdit;
        xcmdParDn[k] = new QPushButton(QStringLiteral("-"));
        xcmdParUp[k] = new QPushButton(QStringLiteral("+"));
        grid->addWidget(lblParTitle[k], k, 0);
        grid->addWidget(xcmdParDn[k], k, 1);
        grid->addWidget(txtPar[k], k, 2);
        grid->addWidget(xcmdParUp[k], k, 3);
    }
    // Each caption is paired with the address of the member its new field is stored in, so the
    // loop fills the six members in order down rows 0-5.
    const std::pair<const char*, QLineEdit**> fields[] = {
        {"Manufactured", &txtMadeDate},       {"Board revision", &txtBoardRev},
        {"Display revision", &txtDisplayRev}, {"Cabinet type", &txtCabinetType},
        {"Cabinet colour", &txtCabinetColor}, {"Serial number", &txtSerial}};
    int row = 0;
    for (const auto& [caption, field] : fields) {
        *field = new QLineEdit;
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), row, 4);
        grid->addWidget(*field, row++, 5);
    }
    txtComments = new QPlainTextEdit;
    // The comments label takes row 6 and its box rows 7-11, ending just above the button row 12.
    grid->addWidget(new QLabel(QStringLiteral("Comments")), row++, 4);
    grid->addWidget(txtComments, row, 4, 5, 2);
    xcmdOpenFile = new QPushButton(QStringLiteral("Load file"));
    xcmdSaveFile = new QPushButton(QStringLiteral("Save file"));
    xcmdUpdate = new QPushButton(QStringLiteral("Update"));
    xcmdClose = new QPushButton(QStringLiteral("Close"));
    int column = 0;
    for (QPushButton* b : {xcmdOpenFile, xcmdSaveFile, xcmdUpdate, xcmdClose})
        grid->addWidget(b, 12, column++);
    connect(xcmdOpenFile, &QPushButton::clicked, this, &frmFactoryConfig::xcmdOpenFile_Click);
}
