#pragma once

#include "framework/Messages.h"

class QWidget;

// Messages as modal message boxes with the caption "提示信息".
class MessageBoxMessages : public Messages {
public:
    void info(const QString& text) override;
    void warn(const QString& text) override;
    bool ask(const QString& text) override;
    bool okCancel(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;

private:
    static QWidget* parentWindow();
};
