#pragma once

#include <QHeaderView>

// A grid's column header that never highlights a section and measures its captions in the font it
// paints them with. Qt's header measures every caption in bold, in case a section is highlighted;
// for Chinese captions that loads the bold face of the CJK font, several megabytes, for nothing.
class PlainHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit PlainHeaderView(QWidget* parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
