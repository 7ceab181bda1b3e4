/*
 * Builds a Question box with Yes, No and Cancel after installing Qt's Chinese texts. It checks
 * that the box fits its title at 1.2 times the font plus 150 pixels, uses the Chinese title and
 * Yes text, and makes Cancel the default. A screenshot is then saved.
 */
#include "WindowTest.h"
#include "shell/ui/StartUp.h"
#include "widgets/MessageBoxMessages.h"

#include <QPushButton>

class MessageBoxTest : public WindowTest {};

TEST_F(MessageBoxTest, AShortMessageLeavesRoomForTheWholeTitleAndSpeaksChinese)
{
    ASSERT_TRUE(InstallQtChineseTexts(*QCoreApplication::instance()));
    auto box = MessageBoxMessages::makeBox(QMessageBox::Question, QStringLiteral("是否保存？"),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    box->show();
    QApplication::processEvents();
    QFont title = box->font();
    // The title is measured at 1.2 times the box's font.
    title.setPointSizeF(title.pointSizeF() * 1.2);
    EXPECT_GE(box->width(), QFontMetrics(title).horizontalAdvance(box->windowTitle()) + 150);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("提示信息"));
    EXPECT_TRUE(box->button(QMessageBox::Yes)->text().contains(QStringLiteral("是")));
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    EXPECT_TRUE(box->grab().save(screenshotFolder() + QStringLiteral("/MessageBox.png")));
}
