#pragma once
// The Bluetooth transfer tests: a fixture text's transfer as the simulated instrument sends it, and
// the program receiving it on the simulated link.
#include "SimBluetooth.h"
#include "SimFixture.h"
#include "SimScript.h"
#include "TestSupport.h"
#include "link/Bluetooth.h"
#include "platform/SerialPortControl.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace BluetoothTest {

// The transfer the simulated instrument of a fixture text (identity, self-description and logger)
// pushes over Bluetooth; a failure, and an empty transfer, when the text does not describe one.
inline QByteArray TransferOf(const QString& text) {
    QString error;
    const auto fixture = SimFixture::parse(text, &error);
    EXPECT_TRUE(fixture) << qPrintable(error);
    const auto description = fixture ? SimScriptDescription::parse(text, &error) : std::nullopt;
    EXPECT_TRUE(description) << qPrintable(error);
    const auto transfer =
        description ? SimBluetoothText::Transfer(*fixture, *description, &error) : std::nullopt;
    EXPECT_TRUE(transfer) << qPrintable(error);
    return transfer.value_or(QByteArray());
}

// The program's Bluetooth port opened on the simulated link, the transfer pushed, and the reception
// polled once its bytes came.
inline void ReceiveTransfer(SimBluetoothLink& blue, const QByteArray& transfer) {
    QString error;
    ASSERT_TRUE(blue.open(&error)) << qPrintable(error);
    ASSERT_TRUE(TestSupport::OpenBluetoothPort(blue.path()));
    blue.push(transfer);
    ASSERT_TRUE(Bluetooth::MSComm2().WaitForInput(3000, true));
    Bluetooth::PollReception();
}

} // namespace BluetoothTest
