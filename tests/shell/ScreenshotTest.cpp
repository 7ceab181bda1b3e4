/*
 * Checks that the CJK font is installed and covers sample characters, then renders the login
 * window and the main window to PNG files in screenshotFolder(). The status bar is filled with
 * fixed texts, and events are processed before each grab so the window is laid out and painted.
 */
#include "WindowTest.h"
#include "shell/LoginFlow.h"
#include "shell/ui/TLoadForm.h"
#include "shell/ui/TfrmMain.h"

#include <QFontInfo>

// Writes PNGs of the shell's windows for review (into ./screenshots or $LUMINGLU_SCREENSHOTS).
class ScreenshotTest : public WindowTest {};

TEST_F(ScreenshotTest, ChineseTextHasAFontThatCoversIt)
{
    const QFont cjk(QStringLiteral("Noto Sans CJK SC"));
    // A matching family in QFontInfo means the font was found rather than replaced by a fallback.
    EXPECT_EQ(QFontInfo(cjk).family(), QStringLiteral("Noto Sans CJK SC"));
    const QFontMetrics metrics(cjk);
    for (QChar c : QStringLiteral("鹿鸣庐厂房版操作员密码结余"))
        EXPECT_TRUE(metrics.inFont(c)) << QString(c).toStdString();
    // The application font must list it too, so widgets without a font of their own draw Chinese
    // with it.
    EXPECT_TRUE(QApplication::font().families().contains(QStringLiteral("Noto Sans CJK SC")));
}

TEST_F(ScreenshotTest, LoginAndMainWindow)
{
    LoginFlow flow(*dm, {});
    TLoadForm login(flow);
    login.show();
    QApplication::processEvents();
    EXPECT_TRUE(login.grab().save(screenshotFolder() + QStringLiteral("/TLoadForm.png")));

    TfrmMain main;
    // Matches the office screen size used by the other window tests.
    main.resize(1366, 768);
    main.show();
    // Status sections 2 to 4 get fixed texts, so every capture looks the same.
    main.setStatusText(2, QStringLiteral("操作员：system"));
    main.setStatusText(3, QStringLiteral("登录日期：2026-12-12 09:00:00"));
    main.setStatusText(4, QStringLiteral("服务器：本机"));
    QApplication::processEvents();
    EXPECT_TRUE(main.grab().save(screenshotFolder() + QStringLiteral("/TfrmMain.png")));
}
