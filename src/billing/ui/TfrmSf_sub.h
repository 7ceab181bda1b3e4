#pragma once

#include <QDialog>

class CollectionDesk;
class Dataset;
class FieldBinder;

// The payment of one bill: 财务收费(水电收费) shows the amount paid (the amount due) and the date;
// 财务收费(租金收取) takes the amount paid, the remainder left and the date. 确定 accepts, 返回 leaves
// the bill in edit state.
class TfrmSf_sub : public QDialog {
    Q_OBJECT
public:
    TfrmSf_sub(Dataset& bill, CollectionDesk& desk, QWidget* parent = nullptr);
    ~TfrmSf_sub() override;

    QWidget* editorOf(const QString& column) const;

private:
    FieldBinder* m_binder;
};
