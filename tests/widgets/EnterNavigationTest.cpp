/*
 * Tests the EnterNavigation filter installed on the whole application. Return in a line edit moves
 * focus to the next widget without clicking. Return on a focused button clicks it, and Enter on a
 * disabled button does nothing. In a non-native save dialog, Return in the file name box accepts
 * it. Each test removes the filter before it ends.
 */
#include "QtPrinters.h"
#include "widgets/EnterNavigation.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(EnterNavigation, EnterPressesTheFocusedButtonAndMovesOnFromABox)
{
    EnterNavigation enter;
    qApp->installEventFilter(&enter);
    QDialog window;
    auto* box = new QLineEdit(&window);
    auto* save = new QPushButton(QStringLiteral("保存"), &window);
    // Without autoDefault the dialog does not press this button on Return itself, so any click
    // comes from the filter.
    save->setAutoDefault(false);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(save);
    int pressed = 0;
    QObject::connect(save, &QPushButton::clicked, [&pressed] { ++pressed; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(save->hasFocus());
    EXPECT_EQ(pressed, 0);
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    save->setEnabled(false);
    QTest::keyClick(save, Qt::Key_Enter);
    EXPECT_EQ(pressed, 1);
    qApp->removeEventFilter(&enter);
}

// Typing a file name and Enter saves, as in any file dialog.
TEST(EnterNavigation, EnterInAFileDialogIsItsOk)
{
    EnterNavigation enter;
    qApp->installEventFilter(&enter);
    QTemporaryDir dir;
    QFileDialog dialog(nullptr, QStringLiteral("导出PDF"), dir.path());
    // The non-native dialog is used so its fileNameEdit child can be found.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("receipt.pdf"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QFileInfo(dialog.selectedFiles().value(0)).fileName(), QStringLiteral("receipt.pdf"));
    qApp->removeEventFilter(&enter);
}
