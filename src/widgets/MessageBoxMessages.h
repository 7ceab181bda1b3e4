#pragma once

#include "framework/Messages.h"

#include <QMessageBox>

#include <memory>

// Messages as modal message boxes with the caption "提示信息".
class MessageBoxMessages : public Messages {
public:
    void info(const QString& text) override;
    void warn(const QString& text) override;
    bool ask(const QString& text) override;
    bool okCancel(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;

    // A box over the active window, wide enough for its whole title however short the text.
    static std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton preferred);
};
