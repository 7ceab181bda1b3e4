#pragma once

#include <QDialog>

#include <functional>

// 错误纠正: the doors to the correction windows and to the operation log that records what they changed.
class TfrmCwjz : public QDialog {
    Q_OBJECT
public:
    using ActionRunner = std::function<void(const QString& actionName)>;
    TfrmCwjz(ActionRunner runAction, std::function<void(QWidget*)> openLog, QWidget* parent = nullptr);
};
