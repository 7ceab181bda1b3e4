#pragma once

#include <QObject>

#include <functional>

class Dataset;
class QWidget;

// Keeps a window from being left with an unsaved record: Esc or the close box while the dataset is
// being edited asks "数据已修改，是否保存？" — 是 saves (and stays when the save is refused), 否 drops
// the changes, 取消 stays in the record.
class UnsavedChangesGuard : public QObject {
    Q_OBJECT
public:
    // save returns whether the record was saved.
    UnsavedChangesGuard(QWidget* window, Dataset& dataset, std::function<bool()> save, std::function<void()> discard);

    // Whether the window may go now; asks first when there are changes. For a window's own "返回".
    bool mayLeave();

    static inline const QString Question = QStringLiteral("数据已修改，是否保存？");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Dataset& m_dataset;
    std::function<bool()> m_save;
    std::function<void()> m_discard;
};
