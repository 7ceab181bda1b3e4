#pragma once

#include <QDialog>

#include <functional>

// 数据浏览: the doors to the browse windows.
class TfrmQry1 : public QDialog {
    Q_OBJECT
public:
    TfrmQry1(std::function<void(const QString& actionName)> runAction, QWidget* parent = nullptr);
};
